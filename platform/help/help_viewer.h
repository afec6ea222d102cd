#pragma once
// A help viewer for help files of our own format (resources/help/FORMAT.md): a header of
// "Name: value" lines (title, button labels, keywords mapped to anchors), then an HTML body
// that a QTextBrowser renders. The contents are the top of the body.
//
// One help window per process, reused by every call. It shows in-file content only: links to
// other files or to URLs do nothing, and no image, style sheet or other resource is ever loaded.
// A file that is missing, not a regular file, unreadable or larger than help_file_limit is
// reported in the viewer's own window, never by a crash.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRect>
#include <QString>
#include <string>

#include "platform/help/help_file.h"

class QWidget;

// Opens the help file at its contents, or at the topic of a keyword (an unknown keyword opens
// the contents), raised and active. The help is a top-level window of its own, as a separate
// help program would be: a dialog modal to the owner's window does not block it, and it stays
// open when that dialog ends. owner may be null; the help opens beside it, where it stands at
// each opening, until the player moves or resizes the help, and then where they left it; when
// the help closes the keyboard goes back to the window that was active when it was asked
// for (or to the modal dialog now open, or to the owner's window). path is the file name's bytes.
void open_help_contents(QWidget* owner, const std::string& path);
void open_help_keyword(QWidget* owner, const std::string& path, const QString& keyword);

// A window's frame moved, and shrunk where it must be, to lie within the available screen area.
QRect fit_on_screen(const QRect& frame, const QRect& available);

// Where the help's frame opens until the player places it: beside the owner's frame, right of it where the screen has
// room, else left of it, level with its middle; over its middle only when neither side has
// room, as the game goes on while the help is open and must stay in sight. On the screen always.
QRect help_frame_beside(const QRect& owner_frame, const QSize& frame_size, const QRect& available);
