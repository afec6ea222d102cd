#pragma once
// Whether a graphical session can be reached, checked before Qt starts (Qt aborts with a core
// dump when its platform cannot start) and once it has (a display too shallow to draw on).
// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

// What the choice depends on: the environment, and whether each kind of display answers.
struct DisplayEnvironment {
    std::string forced;           // QT_QPA_PLATFORM; empty when not set
    bool wayland_named = false;   // WAYLAND_DISPLAY is set
    bool x11_named = false;       // DISPLAY is set
    bool wayland_answers = false; // a compositor accepts a connection
    bool x11_answers = false;     // an X server accepts a connection
};

// The platform list for Qt ("wayland", "xcb", "wayland;xcb", or a forced value as it was), or
// empty when none can start. A forced list is kept when one of its entries can start; entries
// other than Wayland and X (offscreen, vnc, ...) are left to Qt. Otherwise Wayland comes first
// when WAYLAND_DISPLAY names a compositor that answers, then X when DISPLAY names a server that
// accepts us.
std::string choose_display_platform(const DisplayEnvironment& environment);

// The environment of this process, with both kinds of display tried. An X connection that
// answered stays open until display_usable, or the next call.
DisplayEnvironment current_display_environment();

// The first line both programs print when no display can be had.
inline constexpr const char* no_display_line = "no graphical session: set DISPLAY or WAYLAND_DISPLAY";
// The lowest display depth the programs draw on (below it Qt paints nothing, then crashes).
inline constexpr int lowest_display_depth = 16;

// Before the QApplication: chooses the platform and hands it to Qt, or prints no_display_line
// on stderr and returns false; the caller then ends with exit code 1.
bool prepare_display();
// Once the QApplication exists: puts the environment back as it was before prepare_display
// (children do not inherit our choice), closes the X connection the check opened, and checks
// the primary screen's depth. False, with a
// line on stderr, when it is below lowest_display_depth: no box can be drawn on such a display.
bool display_usable();
