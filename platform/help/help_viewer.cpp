// The help window: one per process, showing a help file at its contents or at a keyword's topic.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help/help_viewer.h"
#include "platform/windows/window_focus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMargins>
#include <QMoveEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <cstddef>
#include <string>

#include "platform/files/file_read.h"
#include "platform/windows/window_placement.h"
#include "platform/files/text_utf8.h"

namespace {

constexpr QSize help_window_size(560, 600);  // at the first opening

// ---- the file ----------------------------------------------------------------------------------

struct LoadedFile {
    bool ok = false;
    QString error;  // plain text, when not ok
    HelpDocument document;
};

// The path as far as it can be shown: bytes that are not UTF-8 become replacement characters.
QString shown_path(const std::string& path) { return qs(path); }

// The file is opened by the bytes of its name, so a folder named in another encoding than
// UTF-8 serves as well as any; a pipe or a device in the file's place is refused unread.
LoadedFile load_help_file(const std::string& path) {
    LoadedFile loaded;
    std::string bytes;
    const FileRead read = path.empty() ? FileRead::missing
                                       : file_read_regular(path, static_cast<std::size_t>(help_file_limit), bytes);
    if (read == FileRead::missing) {
        loaded.error = QStringLiteral("Hilfedatei nicht gefunden / Help file not found: ") + shown_path(path);
    } else if (read != FileRead::ok) {
        loaded.error = QStringLiteral("Hilfedatei nicht lesbar / Help file cannot be read: ") + shown_path(path);
    } else {
        loaded.ok = true;
        loaded.document = parse_help_file(QByteArray::fromStdString(bytes));
    }
    return loaded;
}

QStringList anchor_names(const QTextDocument& document) {
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        names += block.charFormat().anchorNames();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
    }
    return names;
}

// The anchor as the document spells it: exactly, or else without regard to case.
QString document_anchor(const QTextDocument& document, const QString& anchor) {
    if (anchor.isEmpty()) return {};
    const QStringList names = anchor_names(document);
    if (names.contains(anchor)) return anchor;
    for (const QString& name : names)
        if (name.compare(anchor, Qt::CaseInsensitive) == 0) return name;
    return {};
}

// ---- the window -------------------------------------------------------------------------------

// Renders what the file holds and nothing else: every image, style sheet or other resource
// resolves to nothing, so a help file can neither read other files nor reach the network.
class HelpBrowser : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl&) override {
        // Always a valid answer: for a missing one the document, and for a missing image the
        // image drawing too, would load the file themselves.
        if (type == QTextDocument::ImageResource) {
            QImage nothing(1, 1, QImage::Format_ARGB32);
            nothing.fill(Qt::transparent);
            return nothing;
        }
        return QByteArray();
    }
};

class HelpWindow : public QWidget {
  public:
    HelpWindow();

    void open(QWidget* owner, const std::string& path, const QString& keyword, bool at_keyword);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void refit_to_frame();
    void note_players_place();
    void place(QWidget* owner_window);
    void fit(const QRect& frame, const QMargins& margins, const QScreen& screen, bool always_move = false);
    void jump_to_anchor(const QString& anchor);
    void jump_to_position(int position);
    void go_back();
    void follow_link(const QUrl& url);

    HelpBrowser* browser_;
    QPushButton* contents_button_;
    QPushButton* back_button_;
    QPushButton* close_button_;
    QPointer<QWidget> owner_window_;  // the window named by the caller
    QPointer<QWidget> opener_;        // the window that was active when the help was asked for
    // Once the player has moved or resized the help it stays where they left it; until then
    // every opening places it beside the owner as it stands now.
    bool players_place_ = false;
    QRect placed_frame_;  // where the help last put itself, to tell the player's moves from it
    // Placed beside the owner once more when the window manager's frame becomes known, so that
    // the framed window, not only its inside, stands beside it; until the next hide.
    bool first_place_pending_ = false;
    bool manager_may_place_ = false;  // an X window manager, which may place it by its own rule
    QMargins known_margins_;  // of the window manager's frame, as last fitted
    std::vector<int> history_;  // scroll positions to go back to
};

// A top-level window of its own, as a separate help program would be: a dialog that is modal to
// the game window does not block it, and it stays open when that dialog ends.
HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    // The help window never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new HelpBrowser(this);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    contents_button_ = new QPushButton(this);
    contents_button_->setObjectName("contents");
    back_button_ = new QPushButton(this);
    back_button_->setObjectName("back");
    close_button_ = new QPushButton(this);
    close_button_->setObjectName("close");
    for (QPushButton* button : {contents_button_, back_button_, close_button_}) button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_button_);
    buttons->addWidget(back_button_);
    buttons->addStretch(1);
    buttons->addWidget(close_button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(contents_button_, &QPushButton::clicked, this, [this] { jump_to_position(0); });
    connect(back_button_, &QPushButton::clicked, this, [this] { go_back(); });
    connect(close_button_, &QPushButton::clicked, this, [this] { close(); });
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow_link(url); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    auto* back_key = new QShortcut(QKeySequence(QKeySequence::Back), this);
    connect(back_key, &QShortcut::activated, this, [this] { go_back(); });
}

void HelpWindow::open(QWidget* owner, const std::string& path, const QString& keyword, bool at_keyword) {
    owner_window_ = owner ? owner->window() : nullptr;
    QWidget* active = QApplication::activeWindow();
    if (active != this) opener_ = active ? active : owner_window_.data();

    const LoadedFile loaded = load_help_file(path);
    history_.clear();
    back_button_->setEnabled(false);
    QString anchor;
    if (loaded.ok) {
        const HelpDocument& document = loaded.document;
        setWindowTitle(document.title.isEmpty() ? shown_path(path.substr(path.rfind('/') + 1)) : document.title);
        contents_button_->setText(document.contents_label.isEmpty() ? QStringLiteral("&Contents")
                                                                    : document.contents_label);
        back_button_->setText(document.back_label.isEmpty() ? QStringLiteral("&Back") : document.back_label);
        close_button_->setText(document.close_label.isEmpty() ? QStringLiteral("Close") : document.close_label);
        contents_button_->show();
        back_button_->show();
        browser_->setHtml(bound_help_markup(document.body));
        if (at_keyword) anchor = document_anchor(*browser_->document(), find_help_keyword(document, keyword));
    } else {
        // The viewer does not know the language of the file it was asked for.
        setWindowTitle(QStringLiteral("Hilfe / Help"));
        close_button_->setText(QStringLiteral("Schließen / Close"));
        contents_button_->hide();
        back_button_->hide();
        browser_->setPlainText(loaded.error);
    }

    place(owner_window_);
    show();
    raise();
    give_keyboard_to(this);
    // After show: the anchor's position depends on the laid-out width of the page.
    if (anchor.isEmpty())
        browser_->verticalScrollBar()->setValue(0);
    else
        browser_->scrollToAnchor(anchor);
}

// The first placement: beside the owner, or in the middle of the screen without one.
QRect first_frame(const QWidget* owner_window, const QSize& frame_size, const QScreen& screen) {
    const QRect available = screen.availableGeometry();
    if (owner_window) return help_frame_beside(owner_window->frameGeometry(), frame_size, available);
    QRect frame(QPoint(), frame_size);
    frame.moveCenter(available.center());
    return frame;
}

// Whether the help stands elsewhere, or has another size, than where it last put itself: the
// player moved or resized it. Asked while the window is shown (at the next opening, and when it
// is closed), as a hidden window loses its frame.
void HelpWindow::note_players_place() {
    if (!isVisible() || placed_frame_.isNull()) return;
    if (frameGeometry() != placed_frame_) players_place_ = true;
}

// Beside the owner, where the owner stands now, until the player moves or resizes the help; then
// where they left it. Always on the screen.
void HelpWindow::place(QWidget* owner_window) {
    QScreen* screen = owner_window ? owner_window->screen() : this->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    note_players_place();
    const QMargins margins = frame_margins(*this);
    QRect frame = frameGeometry();
    const bool beside = !players_place_;
    if (beside) {
        frame = first_frame(owner_window, help_window_size.grownBy(margins), *screen);
        first_place_pending_ = true;
        // Only an X window manager maps a window shown again where a rule of its own puts it;
        // without one, or on Wayland, the window stands where it is put (or nowhere known).
        manager_may_place_ = QGuiApplication::platformName() == QLatin1String("xcb") && title_bar_drawn(owner_window);
    }
    fit(frame, margins, *screen, beside);
}

// move() places the frame, so the title bar lands on the screen even before the window
// manager has told its size.
void HelpWindow::fit(const QRect& frame, const QMargins& margins, const QScreen& screen, bool always_move) {
    const QRect fitted = fit_on_screen(frame, screen.availableGeometry());
    const QSize inner = fitted.size().shrunkBy(margins);
    if (inner != size()) resize(inner);
    // The first placement always moves, even to where the unshown window already is (0, 0 for
    // an owner near the screen's corner): only a moved window tells the window manager its
    // position, which otherwise places the window by its own rule, away from the game.
    if (always_move || fitted.topLeft() != frameGeometry().topLeft()) move(fitted.topLeft());
    known_margins_ = margins;
    placed_frame_ = fitted;
}

// The frame is known only once the window is shown, under a window manager some time after:
// fit again with it.
void HelpWindow::refit_to_frame() {
    if (!isVisible() || !screen()) return;
    const QMargins margins = frame_margins(*this);
    if (first_place_pending_ &&
        (margins != known_margins_ || (manager_may_place_ && frameGeometry() != placed_frame_))) {
        // A window manager may map a window shown again where its own rule puts it, and frames
        // it some time later: beside the owner once more, until the frame is known.
        if (margins != known_margins_ || !margins.isNull()) first_place_pending_ = false;
        fit(first_frame(owner_window_, size().grownBy(margins), *screen()), margins, *screen(), true);
        return;
    }
    if (margins == known_margins_) return;
    fit(frameGeometry(), margins, *screen());
}

void HelpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refit_to_frame();
}

void HelpWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    refit_to_frame();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
    note_players_place();
    QWidget::closeEvent(event);
}

// Without a window manager no window takes the keyboard by itself: hand it back to the window
// that asked for the help, or to the modal dialog that now holds the input.
void HelpWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;  // minimised
    first_place_pending_ = false;
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible()) target = opener_;
    if (!target || !target->isVisible()) target = owner_window_;
    if (target && target->isVisible() && target != this) give_keyboard_to(target);
}

void HelpWindow::jump_to_position(int position) {
    QScrollBar* bar = browser_->verticalScrollBar();
    history_.push_back(bar->value());
    back_button_->setEnabled(true);
    bar->setValue(position);
}

void HelpWindow::jump_to_anchor(const QString& anchor) {
    QScrollBar* bar = browser_->verticalScrollBar();
    history_.push_back(bar->value());
    back_button_->setEnabled(true);
    browser_->scrollToAnchor(anchor);
}

void HelpWindow::go_back() {
    if (history_.empty()) return;
    const int position = history_.back();
    history_.pop_back();
    back_button_->setEnabled(!history_.empty());
    browser_->verticalScrollBar()->setValue(position);
}

// Only links within the file are followed; anything else (another file, a web address, a
// mail address) does nothing.
void HelpWindow::follow_link(const QUrl& url) {
    if (!url.scheme().isEmpty() || !url.host().isEmpty() || !url.path().isEmpty() || !url.hasFragment())
        return;
    const QString anchor = document_anchor(*browser_->document(), url.fragment(QUrl::FullyDecoded));
    if (!anchor.isEmpty()) jump_to_anchor(anchor);
}

QPointer<HelpWindow> the_window;

HelpWindow* window_for_use() {
    if (!the_window) the_window = new HelpWindow;
    return the_window;
}

}  // namespace

void open_help_contents(QWidget* owner, const std::string& path) {
    window_for_use()->open(owner, path, QString(), false);
}

void open_help_keyword(QWidget* owner, const std::string& path, const QString& keyword) {
    window_for_use()->open(owner, path, keyword, true);
}

QRect help_frame_beside(const QRect& owner_frame, const QSize& frame_size, const QRect& available) {
    QRect frame(QPoint(), frame_size);
    frame.moveCenter(owner_frame.center());  // level with the owner, and over it when nothing else fits
    if (frame_size.width() <= available.right() - owner_frame.right())
        frame.moveLeft(owner_frame.right() + 1);
    else if (frame_size.width() <= owner_frame.left() - available.left())
        frame.moveRight(owner_frame.left() - 1);
    return fit_on_screen(frame, available);
}

QRect fit_on_screen(const QRect& frame, const QRect& available) {
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}
