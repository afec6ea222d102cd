// The help window: one per process, showing a help file at its contents or at a keyword's topic.
#include "platform/help_viewer.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace {

// ---- the file ----------------------------------------------------------------------------------

struct LoadedFile {
    bool ok = false;
    QString error;  // plain text, when not ok
    HelpDocument document;
};

LoadedFile load_help_file(const QString& path) {
    LoadedFile loaded;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        loaded.error = QStringLiteral("Hilfedatei nicht gefunden / Help file not found: ") + path;
        return loaded;
    }
    const QString cannot_read = QStringLiteral("Hilfedatei nicht lesbar / Help file cannot be read: ") + path;
    // Only a regular file: a directory cannot be read, and a pipe or a device could block or
    // never end.
    if (!info.isFile() || info.size() > help_file_limit) {
        loaded.error = cannot_read;
        return loaded;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = cannot_read;
        return loaded;
    }
    const QByteArray bytes = file.read(help_file_limit + 1);  // the file may have grown meanwhile
    if (bytes.size() > help_file_limit || file.error() != QFileDevice::NoError) {
        loaded.error = cannot_read;
        return loaded;
    }
    loaded.ok = true;
    loaded.document = parse_help_file(bytes);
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

    void open(QWidget* owner, const QString& path, const QString& keyword, bool at_keyword);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void attach_to(QWidget* owner_window);
    void jump_to_anchor(const QString& anchor);
    void jump_to_position(int position);
    void go_back();
    void follow_link(const QUrl& url);

    HelpBrowser* browser_;
    QPushButton* contents_button_;
    QPushButton* back_button_;
    QPushButton* close_button_;
    QPointer<QWidget> owner_window_;
    std::vector<int> history_;  // scroll positions to go back to
};

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    // The help window never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(560, 600);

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

void HelpWindow::open(QWidget* owner, const QString& path, const QString& keyword, bool at_keyword) {
    attach_to(owner ? owner->window() : nullptr);

    const LoadedFile loaded = load_help_file(path);
    history_.clear();
    back_button_->setEnabled(false);
    QString anchor;
    if (loaded.ok) {
        const HelpDocument& document = loaded.document;
        setWindowTitle(document.title.isEmpty() ? QFileInfo(path).fileName() : document.title);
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

    show();
    raise();
    activateWindow();
    // After show: the anchor's position depends on the laid-out width of the page.
    if (anchor.isEmpty())
        browser_->verticalScrollBar()->setValue(0);
    else
        browser_->scrollToAnchor(anchor);
}

// Parented to the owner's window, the help window stays usable while that window is modal and
// stays above it. When the owner goes away, the help window moves on to the owner's own owner,
// so help opened from a dialog outlives the dialog; with no owner above, it closes with it.
void HelpWindow::attach_to(QWidget* owner_window) {
    if (owner_window == this) owner_window = parentWidget();
    if (owner_window == parentWidget()) {
        owner_window_ = owner_window;
        return;
    }
    if (owner_window_) owner_window_->removeEventFilter(this);
    const bool was_visible = isVisible();
    const QRect frame = geometry();
    setParent(owner_window, Qt::Window);
    if (was_visible) {
        setGeometry(frame);
        show();
    }
    owner_window_ = owner_window;
    if (owner_window_) owner_window_->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // A minimised owner sends a spontaneous hide; only a real close or hide counts.
    if (watched == owner_window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
        QWidget* above = owner_window_->parentWidget() ? owner_window_->parentWidget()->window() : nullptr;
        if (above)
            attach_to(above);
        else
            hide();
    }
    return QWidget::eventFilter(watched, event);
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

void open_help_contents(QWidget* owner, const QString& path) {
    window_for_use()->open(owner, path, QString(), false);
}

void open_help_keyword(QWidget* owner, const QString& path, const QString& keyword) {
    window_for_use()->open(owner, path, keyword, true);
}

QWidget* help_window() { return the_window; }
