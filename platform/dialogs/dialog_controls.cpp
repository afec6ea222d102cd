// Builds the widgets of a dialog template's rows and sets their texts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_internal.h"
#include "platform/drawing/gdi.h"
#include "platform/dialogs/dialog_units.h"
#include "platform/dialogs/trackbar_widget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {

// The text as a classic static shows it when no control takes its mnemonic: "&&" is one '&',
// a single '&' only marks the next letter.
QString without_mnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

QIcon load_icon(const QString& paths) {
    QIcon icon;
    for (const QString& path : paths.split(u'|', Qt::SkipEmptyParts))
        icon.addFile(path.trimmed());
    return icon;
}

// Characters of Windows-1252, the code page of the classic single-byte edit fields.
const QString single_byte_pattern = QStringLiteral(
    "[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}\\x{20AC}\\x{201A}\\x{0192}\\x{201E}\\x{2026}\\x{2020}\\x{2021}"
    "\\x{02C6}\\x{2030}\\x{0160}\\x{2039}\\x{0152}\\x{017D}\\x{2018}\\x{2019}\\x{201C}\\x{201D}"
    "\\x{2022}\\x{2013}\\x{2014}\\x{02DC}\\x{2122}\\x{0161}\\x{203A}\\x{0153}\\x{017E}\\x{0178}]*");

// DejaVu Sans is wider than the classic dialog font for the same average letter, so a text
// that filled its rectangle there may need a line more here, one its rectangle has no room for.
// Such a text grows sideways (within the dialog, around its centre when centred) until its
// lines fit the template's height; the template's numbers stay as they are.
void fit_text(ControlEntry& c, int client_width) {
    auto* label = static_cast<QLabel*>(c.widget.data());
    if (!label || c.rect.isEmpty())
        return;
    const bool centred = label->alignment() & Qt::AlignHCenter;
    const int widest = centred ? std::min(client_width, 2 * std::min(c.rect.center().x(), client_width - c.rect.center().x()))
                               : client_width - c.rect.x();
    int width = c.rect.width();
    // Only where some width holds the text: one that no width helps keeps its rectangle.
    if (label->heightForWidth(width) > c.rect.height() && widest > width &&
        label->heightForWidth(widest) <= c.rect.height()) {
        int fits = widest;  // the narrowest width that holds the text, found by halving
        for (int low = width + 1, high = widest; low <= high;) {
            const int middle = (low + high) / 2;
            if (label->heightForWidth(middle) <= c.rect.height()) {
                fits = middle;
                high = middle - 1;
            } else {
                low = middle + 1;
            }
        }
        width = fits;
    }
    QRect rect = c.rect;
    rect.setWidth(width);
    if (centred)
        rect.moveLeft(c.rect.center().x() - width / 2);
    label->setGeometry(rect);
}

}  // namespace

bool takes_focus(ControlKind kind) {
    switch (kind) {
    case ControlKind::push_button:
    case ControlKind::edit:
    case ControlKind::radio_button:
    case ControlKind::check_box:
    case ControlKind::trackbar:
        return true;
    default:
        return false;
    }
}

void apply_text(ControlEntry& c, const QString& text, int client_width) {
    c.text = text;
    QWidget* w = c.widget;
    if (!w)
        return;
    switch (c.kind) {
    case ControlKind::push_button:
    case ControlKind::radio_button:
    case ControlKind::check_box:
        static_cast<QAbstractButton*>(w)->setText(text);
        break;
    case ControlKind::text:
        static_cast<QLabel*>(w)->setText(c.buddy ? text : without_mnemonics(text));
        fit_text(c, client_width);
        break;
    case ControlKind::group_box:
        static_cast<QGroupBox*>(w)->setTitle(c.buddy ? text : without_mnemonics(text));
        break;
    case ControlKind::edit:
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    default:
        break;
    }
}

QWidget* create_control(Dialog& dialog, ControlEntry& entry, const DialogControl& row, const DialogBaseUnits& units) {
    QWidget* parent = dialog.window;
    const QRect geometry = dialog_rect_to_pixels(units, row.x, row.y, row.width, row.height);
    const QString text = qs(row.text);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::push_button: {
        auto* button = new QPushButton(parent);
        // Enter is the dialog's to handle (see keyPressEvent): Qt would otherwise make the first
        // button the default of a template that names none.
        button->setAutoDefault(false);
        button->setDefault(row.style & style_default);
        const int id = row.id;
        QObject::connect(button, &QPushButton::clicked, dialog.window,
                         [window = dialog.window, id] { window->send(DialogMessage::command, id); });
        widget = button;
        break;
    }
    case ControlKind::text: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment align = Qt::AlignLeft;
        if (row.style & style_centre)
            align = Qt::AlignHCenter;
        else if (row.style & style_right)
            align = Qt::AlignRight;
        label->setAlignment(align | Qt::AlignTop);
        if (row.style & style_sunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Classic statics draw their text right inside the border; Qt's indent of half an 'x'
        // inside a frame would cost a sunken text its last line's descenders.
        label->setIndent(0);
        label->setMargin(0);
        widget = label;
        break;
    }
    case ControlKind::icon:
    case ControlKind::bitmap: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPixmap image;
        if (row.kind == ControlKind::icon) {
            // Classic static icons take the size of a standard icon, whatever the template says.
            image = load_icon(text).pixmap(32, 32);
            label->setPixmap(image);
            label->setGeometry(geometry.x(), geometry.y(), 32, 32);
        } else {
            image = load_picture(text, parent->devicePixelRatioF());
            label->setPixmap(image);
            label->setGeometry(QRect(geometry.topLeft(), image.isNull() ? geometry.size() : image.deviceIndependentSize().toSize()));
        }
        entry.widget = label;
        return label;
    }
    case ControlKind::frame: {
        auto* frame = new QFrame(parent);
        QPalette palette = frame->palette();
        if (row.style & style_sunken) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        } else if (row.style & style_etched) {
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        } else {
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            palette.setColor(QPalette::WindowText, row.style & style_grey ? palette.color(QPalette::Dark) : QColor(Qt::black));
        }
        frame->setLineWidth(1);
        frame->setPalette(palette);
        widget = frame;
        break;
    }
    case ControlKind::group_box:
        widget = new QGroupBox(parent);
        widget->installEventFilter(dialog.window);
        break;
    case ControlKind::edit: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(row.style & style_border);
        edit->setReadOnly(row.style & style_read_only);
        if (row.style & style_right)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.style & style_read_only)
            edit->setBackgroundRole(QPalette::Window);
        if (row.style & style_single_byte)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(single_byte_pattern), edit));
        widget = edit;
        break;
    }
    case ControlKind::radio_button:
    case ControlKind::check_box: {
        QAbstractButton* button = row.kind == ControlKind::radio_button ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                                        : new QCheckBox(parent);
        if (row.kind == ControlKind::radio_button)
            button->setAutoExclusive(false);  // exclusive by the template's groups instead
        const int id = row.id;
        QObject::connect(button, &QAbstractButton::clicked, dialog.window,
                         [window = dialog.window, id] { window->send(DialogMessage::command, id); });
        widget = button;
        break;
    }
    case ControlKind::trackbar: {
        auto* slider = new TrackbarWidget(parent);
        slider->setRange(0, 100);
        slider->setPageStep(20);
        slider->setTickInterval(1);
        if (row.style & style_no_ticks)
            slider->setTickPosition(QSlider::NoTicks);
        else if (row.style & style_ticks_both)
            slider->setTickPosition(QSlider::TicksBothSides);
        else if (row.style & style_ticks_top)
            slider->setTickPosition(QSlider::TicksAbove);
        else
            slider->setTickPosition(QSlider::TicksBelow);
        slider->show_selection = row.style & style_selection;
        widget = slider;
        break;
    }
    case ControlKind::progress_bar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        widget = bar;
        break;
    }
    }
    widget->setGeometry(geometry);
    entry.widget = widget;
    entry.rect = geometry;
    return widget;
}

void set_control_text(Dialog& dialog, int id, std::string_view text) {
    if (ControlEntry* c = control_by_id(dialog, id))
        apply_text(*c, qs(text), dialog.template_frame.width());
}

void set_control_text_at(Dialog& dialog, std::size_t index, std::string_view text) {
    if (index < dialog.controls.size())
        apply_text(dialog.controls[index], qs(text), dialog.template_frame.width());
}
