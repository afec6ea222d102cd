#pragma once
// A help viewer for help files of our own format (resources/help/FORMAT.md): a header of
// "Name: value" lines (title, button labels, keywords mapped to anchors), then an HTML body
// that a QTextBrowser renders. The contents are the top of the body.
//
// One help window per process, reused by every call. It shows in-file content only: links to
// other files or to URLs do nothing, and no image, style sheet or other resource is ever loaded.
// A file that is missing, not a regular file, unreadable or larger than help_file_limit is
// reported in the viewer's own window, never by a crash.
#include <QByteArray>
#include <QString>
#include <vector>

class QWidget;

struct HelpKeyword {
    QString keyword;  // as written, trimmed
    QString anchor;   // anchor name in the body, as written
};

struct HelpDocument {
    QString title;           // empty when the file names none
    QString contents_label;  // button labels; empty when the file names none
    QString back_label;
    QString close_label;
    std::vector<HelpKeyword> keywords;  // in file order
    QString body;                       // HTML
};

// Largest help file the viewer reads, in bytes.
inline constexpr qint64 help_file_limit = 4 * 1024 * 1024;

// Splits the bytes of a help file into its header fields and its body. Never fails: bytes that
// are not UTF-8 become replacement characters, lines that are not header lines start the body.
HelpDocument parse_help_file(const QByteArray& bytes);

// The anchor a keyword leads to, compared without regard to case; empty when no keyword matches.
// Whether the anchor exists in the body is for the viewer to check.
QString find_help_keyword(const HelpDocument& document, const QString& keyword);

// Opens the help file at its contents, or at the topic of a keyword (an unknown keyword opens
// the contents). owner may be null; when given, the help window stays usable while the owner
// runs modally, and stays open when the owner closes.
void open_help_contents(QWidget* owner, const QString& path);
void open_help_keyword(QWidget* owner, const QString& path, const QString& keyword);

// The process's help window, or null before the first call; for tests and screenshots.
QWidget* help_window();
