#pragma once
// A help viewer for help files of our own format (resources/help/FORMAT.md): a header of
// "Name: value" lines (title, button labels, keywords mapped to anchors), then an HTML body
// that a QTextBrowser renders. The contents are the top of the body.
//
// One help window per process, reused by every call. It shows in-file content only: links to
// other files or to URLs do nothing, and no image, style sheet or other resource is ever loaded.
// A file that is missing, not a regular file, unreadable or larger than help_file_limit is
// reported in the viewer's own window, never by a crash.
#include <QString>

#include "platform/help_file.h"

class QWidget;

// Opens the help file at its contents, or at the topic of a keyword (an unknown keyword opens
// the contents). owner may be null; when given, the help window stays usable while the owner
// runs modally, and stays open when the owner closes.
void open_help_contents(QWidget* owner, const QString& path);
void open_help_keyword(QWidget* owner, const QString& path, const QString& keyword);

// The process's help window, or null before the first call; for tests and screenshots.
QWidget* help_window();
