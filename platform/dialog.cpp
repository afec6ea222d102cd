/*
 * Runs a modal dialog from a template and its rows of controls, built from Qt widgets. run_dialog
 * fills a Dialog on its own stack, makes one widget per row, lets the procedure answer "init",
 * then blocks in the window's event loop until end_dialog gives a result. Clicks, keys and the
 * close box reach the procedure as messages, which stop as soon as the dialog has ended. The
 * functions after run_dialog work on the same Dialog, mostly by control id, and may be used only
 * while run_dialog is running.
 */
#include "platform/dialog.h"

#include "platform/gdi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Rounds to the nearest integer, halves away from zero: 7 * 6 / 4 = 10.5 gives 11, and -7 gives
// -11. The product is formed in double, so it cannot overflow an int on the way.
int mul_div(int value, int numerator, int denominator) {
    return static_cast<int>(std::llround(static_cast<double>(value) * numerator / denominator));
}

// The text as a classic static shows it when no control takes its mnemonic: "&&" is one '&',
// a single '&' only marks the next letter.
QString without_mnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps onto the character after the '&', which is then copied whatever it is, so one
        // branch serves both cases: "&File" gives "File" and "A && B" gives "A & B". An '&' at the
        // very end has nothing to mark and is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

// Decides four things in run_dialog: the tab order, the focus policy, which control a mnemonic
// leads to and which one gets the focus by default. Kinds that answer false are also made
// transparent to the mouse there.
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

// A horizontal trackbar in the classic manner: a sunken white channel, which can show a
// selection band, under the style's tick marks and thumb. (Styles that fill the groove up to the
// thumb would hide the band and show a level the control does not mean.)
class TrackbarWidget : public QSlider {
  public:
    explicit TrackbarWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
    // The band's ends are slider values, both included, not pixels. They are drawn only when this
    // flag is set and the last is not below the first.
    bool show_selection = false;
    int selection_first = 0;
    int selection_last = 0;

  protected:
    // Paints in layers, and the order matters: tick marks, then channel and band, then the thumb,
    // so that the thumb covers the band.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderTickmarks;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

        // Asks the style where the thumb's centre would be at a given value, using a copy of the
        // option. The band's ends therefore line up with the thumb at the same values, whatever
        // thumb size the style uses.
        const auto centre_of = [&](int value) {
            QStyleOptionSlider at = option;
            at.sliderPosition = value;
            at.sliderValue = value;
            return style()->subControlRect(QStyle::CC_Slider, &at, QStyle::SC_SliderHandle, this).center().x();
        };
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        // The channel reaches 4 pixels past the thumb's centre at either end. With centres at 10
        // and 110 it starts at 6 and is 110 + 4 - 6 + 1 = 109 wide, so its last pixel is 114.
        const int first = centre_of(minimum()) - 4;
        const QRect channel(first, groove.center().y() - 2, centre_of(maximum()) + 4 - first + 1, 5);
        painter.fillRect(channel, palette().color(QPalette::Base));
        // Dark top and left edges with light bottom and right ones give the sunken look. The light
        // lines start one pixel in, which leaves the bottom left and top right corners dark.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(channel.topLeft(), channel.topRight());
        painter.drawLine(channel.topLeft(), channel.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(channel.bottomLeft() + QPoint(1, 0), channel.bottomRight());
        painter.drawLine(channel.topRight() + QPoint(0, 1), channel.bottomRight());
        // Equal ends still paint a band one pixel wide. The band leaves the channel's top and
        // bottom rows free, so the edge lines stay visible.
        if (show_selection && selection_last >= selection_first) {
            const int left = centre_of(selection_first);
            const int right = centre_of(selection_last);
            painter.fillRect(QRect(left, channel.top() + 1, right - left + 1, channel.height() - 2),
                             palette().color(QPalette::Highlight));
        }
        option.subControls = QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }
};

}  // namespace

class DialogWindow;

// One entry per template row, in the template's order, so an entry's index is its row number. The
// QPointers turn null by themselves if a widget is destroyed.
struct ControlEntry {
    ControlKind kind = ControlKind::text;
    int id = -1;
    QString text;  // as given, mnemonics included
    QPointer<QWidget> widget;
    QPointer<QWidget> buddy;  // the control a text's or group box's mnemonic focuses
};

// The state shared by run_dialog, the window and the procedure. It must outlive the window, which
// keeps a reference to it.
struct Dialog {
    DialogWindow* window = nullptr;
    DialogProcedure procedure;
    std::vector<ControlEntry> controls;
    std::vector<std::unique_ptr<QButtonGroup>> groups;
    // Where the focus goes when the window is shown: the control named by set_control_focus, else
    // the first enabled one that takes focus if the procedure leaves the choice to run_dialog.
    QPointer<QWidget> initial_focus;
    // Once true, send passes nothing on and further end_dialog calls are ignored, so the first
    // result stands.
    bool ended = false;
    int result = 0;
};

// The dialog's window: turns keys, the close box and clicks into the procedure's messages.
class DialogWindow : public QDialog {
  public:
    DialogWindow(Dialog& dialog, QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags), dialog_(dialog) {}

    // Drops the procedure's answer. Where the answer counts, for "init" and "close", the procedure
    // is called directly instead.
    void send(DialogMessage message, int id) {
        if (!dialog_.ended && dialog_.procedure)
            dialog_.procedure(dialog_, message, id);
    }

    // QDialog's own reject would close the window. Here it is only a request: the dialog stays
    // open until the procedure calls end_dialog.
    void reject() override { send(DialogMessage::command, id_cancel); }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Shift and the keypad flag are let through, since Enter on the numeric keypad carries
        // that flag. Keys with Ctrl, Alt or another modifier are left to QDialog.
        if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
            QDialog::keyPressEvent(event);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            send(DialogMessage::command, id_cancel);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The focused push button, else the template's default button, else plain OK.
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // A focused button counts only if it belongs to this window, not to another one that
            // has the focus.
            QPushButton* target = focused && focused->window() == this ? focused : nullptr;
            for (const ControlEntry& c : dialog_.controls)
                if (auto* button = qobject_cast<QPushButton*>(c.widget.data()); !target && button && button->isDefault())
                    target = button;
            // A disabled target swallows Enter: nothing is sent, not even OK. An enabled one is
            // clicked, so its command goes out through the connection made in create_control, just
            // as with the mouse.
            if (!target)
                send(DialogMessage::command, id_ok);
            else if (target->isEnabled())
                target->click();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The window never closes itself here. The procedure is asked first with "close"; if it
    // answers false, it gets the cancel command as well. Should it have ended the dialog and still
    // answer false, send lets nothing more through.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (dialog_.ended || !dialog_.procedure)
            return;
        if (!dialog_.procedure(dialog_, DialogMessage::close, 0))
            send(DialogMessage::command, id_cancel);
    }

    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Without a window manager nothing activates a new window, and its keys would be lost.
        activateWindow();
        if (dialog_.initial_focus)
            dialog_.initial_focus->setFocus(Qt::OtherFocusReason);
        // The procedure hears "shown" once the dialog is active and takes keys; a window
        // manager that keeps it inactive only delays the message.
        if (!shown_timer_started_) {
            // Set once, so showing the window again starts no second timer. It also tells event()
            // that activations count from now on.
            shown_timer_started_ = true;
            // The fallback for a window that is never activated: "shown" then arrives after 250
            // ms. The window is the timer's context object, so the call is dropped if the window
            // is destroyed first.
            QTimer::singleShot(250, this, [this] { announce_shown(); });
        }
    }

    bool event(QEvent* event) override {
        const bool result = QDialog::event(event);
        // An activation brings "shown" forward. The zero timer lets Qt finish handling the event
        // before the procedure runs.
        if (event->type() == QEvent::WindowActivate && shown_timer_started_)
            QTimer::singleShot(0, this, [this] { announce_shown(); });
        return result;
    }

    // Sees the events of group boxes, on which create_control installs it. Returning true keeps
    // the box from acting on the shortcut itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A group box's mnemonic focuses the next control, as a text's does.
        if (event->type() == QEvent::Shortcut)
            for (const ControlEntry& c : dialog_.controls)
                if (c.widget == watched && c.kind == ControlKind::group_box) {
                    if (c.buddy)
                        c.buddy->setFocus(Qt::ShortcutFocusReason);
                    return true;
                }
        return QDialog::eventFilter(watched, event);
    }

  private:
    // Both the timer and each activation lead here, but the message goes out once. The flag is set
    // before sending because the procedure may run an event loop of its own, which could come back
    // here.
    void announce_shown() {
        if (shown_)
            return;
        shown_ = true;
        send(DialogMessage::shown, 0);
    }

    Dialog& dialog_;
    bool shown_timer_started_ = false;
    bool shown_ = false;
};

namespace {

// Gives the first entry with this id whose widget still exists. With duplicate ids the later ones
// are out of reach here; set_control_text_at addresses them by index. The pointer stays valid
// while the dialog runs, as the vector is not resized after run_dialog has sized it.
ControlEntry* find(Dialog& dialog, int id) {
    for (ControlEntry& c : dialog.controls)
        if (c.id == id && c.widget)
            return &c;
    return nullptr;
}

// Null both for an unknown id and for a widget of another type, so callers need a single check.
// QAbstractButton matches push buttons, radio buttons and check boxes alike.
template <typename Widget>
Widget* find_as(Dialog& dialog, int id) {
    ControlEntry* c = find(dialog, id);
    return c ? qobject_cast<Widget*>(c->widget.data()) : nullptr;
}

// TrackbarWidget declares no Q_OBJECT, so qobject_cast cannot tell it from a plain QSlider. The
// recorded kind is what makes the static_cast valid.
TrackbarWidget* find_trackbar(Dialog& dialog, int id) {
    ControlEntry* c = find(dialog, id);
    return c && c->kind == ControlKind::trackbar ? static_cast<TrackbarWidget*>(c->widget.data()) : nullptr;
}

// Takes several paths separated by '|', with spaces around them allowed, and adds them to one
// icon, from which Qt picks the best match for the size asked for.
QIcon load_icon(const QString& paths) {
    QIcon icon;
    for (const QString& path : paths.split(u'|', Qt::SkipEmptyParts))
        icon.addFile(path.trimmed());
    return icon;
}

// Keeps the text as given in the entry, even if the widget is gone, and shows it in the way the
// kind needs. The buddy must be set beforehand, because it decides whether mnemonics stay in the
// text.
void apply_text(ControlEntry& c, const QString& text) {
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
    // QLabel treats '&' as a mnemonic only when it has a buddy; without one it would show the
    // character itself.
    case ControlKind::text:
        static_cast<QLabel*>(w)->setText(c.buddy ? text : without_mnemonics(text));
        break;
    case ControlKind::group_box:
        static_cast<QGroupBox*>(w)->setTitle(c.buddy ? text : without_mnemonics(text));
        break;
    // The content of an edit field is data, so an '&' in it stays as it is.
    case ControlKind::edit:
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    default:
        break;
    }
}

// Characters of Windows-1252, the code page of the classic single-byte edit fields.
const QString single_byte_pattern = QStringLiteral(
    "[\\x{20}-\\x{7E}\\x{A0}-\\x{FF}\\x{20AC}\\x{201A}\\x{0192}\\x{201E}\\x{2026}\\x{2020}\\x{2021}"
    "\\x{02C6}\\x{2030}\\x{0160}\\x{2039}\\x{0152}\\x{017D}\\x{2018}\\x{2019}\\x{201C}\\x{201D}"
    "\\x{2022}\\x{2013}\\x{2014}\\x{02DC}\\x{2122}\\x{0161}\\x{203A}\\x{0153}\\x{017E}\\x{0178}]*");

// Makes the widget for one row as a child of the window and records it in the entry. Focus, tab
// order, radio groups and texts are left to run_dialog, since they depend on neighbouring rows.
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
        // The id is captured by value because the connection is used long after this row has been
        // read. Using the window as context object ends the connection with the window.
        QObject::connect(button, &QPushButton::clicked, dialog.window,
                         [window = dialog.window, id] { window->send(DialogMessage::command, id); });
        widget = button;
        break;
    }
    case ControlKind::text: {
        auto* label = new QLabel(parent);
        // Keeps QLabel from reading markup into a text that merely looks like HTML.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment align = Qt::AlignLeft;
        // Centred wins if a row carries both alignment styles.
        if (row.style & style_centre)
            align = Qt::AlignHCenter;
        else if (row.style & style_right)
            align = Qt::AlignRight;
        label->setAlignment(align | Qt::AlignTop);
        if (row.style & style_sunken)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
            // A picture keeps its own size in logical pixels: a pixmap of 200 by 100 with a pixel
            // ratio of 2 takes 100 by 50. If none could be loaded, the template's size is used.
            label->setGeometry(QRect(geometry.topLeft(), image.isNull() ? geometry.size() : image.deviceIndependentSize().toSize()));
        }
        // Returns early because the common setGeometry at the end would put the template's size
        // back.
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
            // A plain box is drawn in the WindowText colour, so changing that colour in the
            // frame's own palette sets the line's colour.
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
        // The validator is a child of the edit field and is deleted with it. The pattern also
        // accepts an empty field.
        if (row.style & style_single_byte)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(single_byte_pattern), edit));
        widget = edit;
        break;
    }
    case ControlKind::radio_button:
    case ControlKind::check_box: {
        QAbstractButton* button = row.kind == ControlKind::radio_button ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                                        : new QCheckBox(parent);
        // All radio buttons share the window as parent, so Qt's automatic exclusion would treat
        // them as one single group.
        if (row.kind == ControlKind::radio_button)
            button->setAutoExclusive(false);  // exclusive by the template's groups instead
        const int id = row.id;
        // Listens to clicked, not toggled: the procedure hears of the user's clicks, but not of
        // changes made through set_checked.
        QObject::connect(button, &QAbstractButton::clicked, dialog.window,
                         [window = dialog.window, id] { window->send(DialogMessage::command, id); });
        widget = button;
        break;
    }
    case ControlKind::trackbar: {
        auto* slider = new TrackbarWidget(parent);
        // The range until set_trackbar_range is called. The page step of 20 is the same fifth of
        // the range that function works out.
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
    return widget;
}

}  // namespace

// The horizontal unit is the average width of the 52 letters, rounded to the nearest pixel in
// integer steps. A total of 338 (6.5 each) gives 338 / 26 = 13, and (13 + 1) / 2 = 7. The vertical
// unit is the font's height.
DialogBaseUnits dialog_base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

// One dialog unit is a quarter of the horizontal and an eighth of the vertical base unit. With
// base units of 6 and 13, a size of 50 by 14 becomes 75 by 23 (22.75 rounded).
QRect dialog_rect_to_pixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
    return QRect(mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(width, units.x, 4), mul_div(height, units.y, 8));
}

// Blocks until the dialog is over and returns the result given to end_dialog, or 0 if the loop
// stopped without one. The controls, their buddies and the window's position are all ready before
// the procedure gets "init".
int run_dialog(QWidget* owner, const DialogTemplate& t, std::span<const DialogControl> controls, DialogProcedure procedure) {
    Dialog dialog;
    dialog.procedure = std::move(procedure);

    // With CustomizeWindowHint the window gets just the hints listed, so a close button appears
    // only if the template asks for it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t.style & dialog_close_box)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // The owner may be destroyed while the dialog runs; the QPointer makes that visible to the
    // check at the end.
    QPointer<QWidget> owner_window = owner ? owner->window() : nullptr;
    auto* window = new DialogWindow(dialog, owner_window, flags);
    dialog.window = window;
    std::unique_ptr<DialogWindow> keep(window);
    window->setModal(true);
    window->setWindowTitle(qs(t.caption));
    const QFont font = classic_font(t.font, t.points);
    window->setFont(font);
    // Measured with the same font the window passes on to its controls, so that their sizes fit
    // their texts.
    const DialogBaseUnits units = dialog_base_units(font);
    const QRect frame = dialog_rect_to_pixels(units, t.x, t.y, t.width, t.height);
    window->setFixedSize(frame.size());

    // Sized once, before any widget exists, so references to entries stay valid from here on.
    dialog.controls.resize(controls.size());
    QButtonGroup* group = nullptr;
    QWidget* previous_focus = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const DialogControl& row = controls[i];
        ControlEntry& entry = dialog.controls[i];
        entry.kind = row.kind;
        entry.id = row.id;
        QWidget* widget = create_control(dialog, entry, row, units);

        if (row.kind == ControlKind::radio_button) {
            // Neighbouring radio buttons form a group; one with style_group starts a new group and
            // any other control ends the current one. The rows radio, radio, radio with
            // style_group, text, radio give groups of two, one and one.
            if (!group || (row.style & style_group)) {
                dialog.groups.push_back(std::make_unique<QButtonGroup>());
                group = dialog.groups.back().get();
                group->setExclusive(true);
            }
            group->addButton(static_cast<QAbstractButton*>(widget));
        } else {
            group = nullptr;
        }

        if (takes_focus(row.kind)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            // Chains the controls in the template's order, skipping those that take no focus.
            if (previous_focus)
                QWidget::setTabOrder(previous_focus, widget);
            previous_focus = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
            // Frames and group boxes may be listed after the controls they surround.
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (row.kind == ControlKind::frame || row.kind == ControlKind::group_box)
                widget->lower();
        }
        if (row.style & style_disabled)
            widget->setEnabled(false);
    }
    // Texts and group boxes hand their mnemonic to the next control that takes focus.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // A second pass, because the control that gets the mnemonic comes later in the template
        // and did not exist when its text was made.
        ControlEntry& entry = dialog.controls[i];
        if (entry.kind == ControlKind::text || entry.kind == ControlKind::group_box) {
            for (std::size_t j = i + 1; j < controls.size() && !entry.buddy; ++j)
                if (takes_focus(dialog.controls[j].kind))
                    entry.buddy = dialog.controls[j].widget;
            if (entry.kind == ControlKind::text && entry.buddy)
                static_cast<QLabel*>(entry.widget.data())->setBuddy(entry.buddy);
        }
        // For icons and bitmaps the row's text names the image, which create_control has already
        // loaded; it is not a caption.
        if (entry.kind != ControlKind::icon && entry.kind != ControlKind::bitmap)
            apply_text(entry, qs(controls[i].text));
    }

    if (t.style & dialog_centred) {
        const QScreen* screen = owner_window ? owner_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // Centres within the available area, which leaves out desktop panels. The size used is
            // the template's, without the window's title bar and border.
            QRect centred(QPoint(0, 0), frame.size());
            centred.moveCenter(screen->availableGeometry().center());
            window->move(centred.topLeft());
        }
    } else {
        // The template's position is an offset from the top left corner of the owner's window, or
        // from the desktop origin if there is no owner.
        const QPoint origin = owner_window ? owner_window->geometry().topLeft() : QPoint(0, 0);
        window->move(origin + frame.topLeft());
    }

    // True means that the dialog may choose the first focus. A control already named through
    // set_control_focus keeps it either way.
    const bool default_focus = dialog.procedure ? dialog.procedure(dialog, DialogMessage::init, 0) : true;
    if (default_focus && !dialog.initial_focus)
        for (const ControlEntry& c : dialog.controls)
            if (takes_focus(c.kind) && c.widget && c.widget->isEnabled()) {
                dialog.initial_focus = c.widget;
                break;
            }
    // The procedure may end the dialog during "init"; the window is then never opened.
    if (!dialog.ended)
        window->exec();
    const int result = dialog.ended ? dialog.result : 0;
    dialog.ended = true;  // no message reaches the procedure while the window goes
    // The window goes while the Dialog it refers to still exists, and before the owner is
    // activated again.
    keep.reset();
    if (owner_window)
        owner_window->activateWindow();
    return result;
}

// The flag is set before done(), so whatever closing the window sets off no longer reaches the
// procedure. After a first call, later ones change nothing.
void end_dialog(Dialog& dialog, int result) {
    if (dialog.ended)
        return;
    dialog.ended = true;
    dialog.result = result;
    dialog.window->done(result);
}

QWidget* dialog_window(Dialog& dialog) { return dialog.window; }

QWidget* dialog_control(Dialog& dialog, int id) {
    ControlEntry* c = find(dialog, id);
    return c ? c->widget.data() : nullptr;
}

void set_dialog_caption(Dialog& dialog, std::string_view caption) { dialog.window->setWindowTitle(qs(caption)); }

// repaint() draws at once instead of waiting for the event loop, so changes show even while the
// procedure is busy.
void repaint_dialog(Dialog& dialog) {
    if (dialog.window->isVisible())
        dialog.window->repaint();
}

void set_control_text(Dialog& dialog, int id, std::string_view text) {
    if (ControlEntry* c = find(dialog, id))
        apply_text(*c, qs(text));
}

// An edit field gives what it holds now, including the user's typing. Other controls give the text
// last set, with its '&' marks: "&Name" comes back as "&Name" even where the label shows "Name".
std::string control_text(Dialog& dialog, int id) {
    ControlEntry* c = find(dialog, id);
    if (!c)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data()))
        return edit->text().toStdString();
    return c->text.toStdString();
}

// Reaches controls by row number, which also works for those that share an id. An index past the
// end is ignored.
void set_control_text_at(Dialog& dialog, std::size_t index, std::string_view text) {
    if (index < dialog.controls.size())
        apply_text(dialog.controls[index], qs(text));
}

void set_control_focus(Dialog& dialog, int id) {
    ControlEntry* c = find(dialog, id);
    if (!c)
        return;
    // Before the window is visible the wish is only remembered, and showEvent carries it out.
    dialog.initial_focus = c->widget;
    if (dialog.window->isVisible())
        c->widget->setFocus(Qt::OtherFocusReason);
}

void set_control_enabled(Dialog& dialog, int id, bool enabled) {
    if (ControlEntry* c = find(dialog, id))
        c->widget->setEnabled(enabled);
}

void set_control_image(Dialog& dialog, int id, const QPixmap& image) {
    if (auto* label = find_as<QLabel>(dialog, id)) {
        label->setPixmap(image);
        // A new image resizes only a bitmap's label; an icon stays in its 32 by 32 box. The second
        // find cannot fail, as find_as has just found the same id.
        if (find(dialog, id)->kind == ControlKind::bitmap)
            label->resize(image.size());
    }
}

// Push buttons are not checkable here and are left alone. No command is sent, since setChecked
// does not emit clicked.
void set_checked(Dialog& dialog, int id, bool checked) {
    auto* button = find_as<QAbstractButton>(dialog, id);
    if (!button || !button->isCheckable())
        return;
    // An exclusive group does not let its checked button be unchecked; the classic call does.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

bool is_checked(Dialog& dialog, int id) {
    auto* button = find_as<QAbstractButton>(dialog, id);
    return button && button->isChecked();
}

// 32767 is QLineEdit's own default limit. A text already longer than a new limit is cut.
void set_edit_limit(Dialog& dialog, int id, int characters) {
    // As with the classic limit, 0 (or less) means no limit of the program's own.
    if (auto* edit = find_as<QLineEdit>(dialog, id))
        edit->setMaxLength(characters > 0 ? characters : 32767);
}

void set_trackbar_range(Dialog& dialog, int id, int minimum, int maximum) {
    if (auto* slider = find_trackbar(dialog, id)) {
        // A maximum below the minimum is raised to it, leaving a range of one value.
        slider->setRange(minimum, std::max(minimum, maximum));
        // A page is a fifth of the range but at least 1: 0 to 255 gives 51, while 0 to 3 would
        // give 0 and so becomes 1.
        slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
        slider->update();
    }
}

void set_trackbar_position(Dialog& dialog, int id, int position) {
    if (auto* slider = find_trackbar(dialog, id))
        slider->setValue(position);  // QSlider keeps it within the range
}

int trackbar_position(Dialog& dialog, int id) {
    auto* slider = find_trackbar(dialog, id);
    return slider ? slider->value() : 0;
}

// At least 1, because QSlider takes an interval of 0 as leave to choose one itself.
void set_trackbar_tick_frequency(Dialog& dialog, int id, int frequency) {
    if (auto* slider = find_trackbar(dialog, id))
        slider->setTickInterval(std::max(frequency, 1));
}

// The ends are clamped to the range as it is now, so the range has to be set first.
void set_trackbar_selection(Dialog& dialog, int id, int first, int last) {
    if (auto* slider = find_trackbar(dialog, id)) {
        slider->selection_first = std::clamp(first, slider->minimum(), slider->maximum());
        slider->selection_last = std::clamp(last, slider->minimum(), slider->maximum());
        slider->update();
    }
}

// An unknown id gives the same pair of zeros as a trackbar whose selection was never set.
std::pair<int, int> trackbar_selection(Dialog& dialog, int id) {
    auto* slider = find_trackbar(dialog, id);
    return slider ? std::make_pair(slider->selection_first, slider->selection_last) : std::make_pair(0, 0);
}

void set_progress_range(Dialog& dialog, int id, int minimum, int maximum) {
    if (auto* bar = find_as<QProgressBar>(dialog, id))
        bar->setRange(minimum, std::max(minimum, maximum));
}

// In a range of 0 to 100, a position of 120 is shown as 100 and -5 as 0.
void set_progress_position(Dialog& dialog, int id, int position) {
    // QProgressBar ignores a value outside its range; the classic bar shows it at the end.
    if (auto* bar = find_as<QProgressBar>(dialog, id))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int progress_position(Dialog& dialog, int id) {
    auto* bar = find_as<QProgressBar>(dialog, id);
    return bar ? bar->value() : 0;
}
