#pragma once
// Size and place of dialogs and message boxes: wide enough to show their caption whole, over
// their owner, and always on the owner's screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QString;
class QWidget;

// The outer width a window needs so that a window manager shows this caption without cutting
// it: the caption in the title font, plus room for the title bar's icon and buttons.
int caption_frame_width(const QString& caption);

// Whether a window of this owner gets a title bar, whose caption it should be wide enough for:
// not on an X server without a window manager (the owner shown without a frame, or no owner and
// no manager announced on the screen). Elsewhere a title is assumed.
bool title_bar_drawn(const QWidget* owner);

// The available area (without panels and docks) of the owner's screen, or of the primary
// screen without an owner.
QRect available_area(const QWidget* owner);

// The frame a window manager has put around the window: none until it has framed it (the frame
// geometry is the window's own until then).
QMargins frame_margins(const QWidget& window);

// The frame a window manager puts around a window: the owner's own frame where it has one
// (the same manager frames the dialog), else a fixed allowance for a title bar and borders.
QMargins expected_frame(const QWidget* owner);

// The global position of the owner's client area: below its menu bar, as dialog coordinates
// count from it.
QPoint client_origin(const QWidget* owner);

// The largest client size a window may have on the area with that frame.
QSize bounded_client_size(QSize client, const QRect& area, const QMargins& frame);

// The frame's top-left for a window of that client size whose frame wants to start at `wanted`,
// moved as little as needed to lie fully inside the area.
QPoint frame_position_on_area(QPoint wanted, QSize client, const QRect& area, const QMargins& frame);

// The frame's top-left that centres a window of that client size on the owner's frame (on the
// area without an owner), kept inside the area.
QPoint frame_position_centred(const QWidget* owner, QSize client, const QRect& area, const QMargins& frame);
