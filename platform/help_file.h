#pragma once
// The help file format (resources/help/FORMAT.md) as bytes to a record: a header of "Name: value"
// lines (title, button labels, keywords mapped to anchors), then an HTML body. No widgets here.
#include <QByteArray>
#include <QString>
#include <vector>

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

