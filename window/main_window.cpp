// Creation and shut-down of the main window, its menu and its accelerator keys.
#include "window/main_window.h"

#include <QAction>
#include <QIcon>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/file_lock.h"
#include "records/dialog_context.h"
#include "records/highscores.h"
#include "records/settings.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "window/board_painter.h"
#include "window/commands.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/program_identity.h"
#include "resources/asset_paths.h"
#include "window/status.h"

MainWindow main_window;

namespace {

// All the lock waits of the shut-down together.
constexpr int shutdown_lock_wait_ms = 3000;

}  // namespace

QWidget* owner_window() { return main_window.window; }

namespace {

// Items after a separator action stand at the right end of the bar when the style says menu-bar
// separators count; the bar stays one bar, so Left and Right walk all its pop-ups in one ring.
class MenuBarStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QMenuBar* make_menu_bar(int menu_id) {
    auto* bar = new QMenuBar;
    bar->setObjectName("menu");
    auto* style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bool right_end = false;
    for (const MenuPopup& popup : menu_resource(menu_id)) {
        if (popup.help && !right_end) {
            bar->addSeparator();
            right_end = true;
        }
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.text));
        for (const MenuItem& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setData(item.command);
            const int command = item.command;
            // Queued, so that the menu has closed before a dialog opens.
            QObject::connect(action, &QAction::triggered, bar, [command] { run_command(command); },
                             Qt::QueuedConnection);
        }
    }
    return bar;
}

void install_accelerators() {
    GameWindow* w = main_window.window;
    for (const Accelerator& a : accelerator_table()) {
        auto* action = new QAction(w);
        // The table's names are the portable ones: read as such, they need no look-up in the
        // translations that reading a native name costs for every key name Qt knows.
        action->setShortcut(QKeySequence(QString::fromLatin1(a.key), QKeySequence::PortableText));
        // Window-scoped: silent while a modal dialog or message box is open.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setAutoRepeat(true);
        const int command = a.command;
        QObject::connect(action, &QAction::triggered, w, [command] { run_command(command); });
        w->addAction(action);
    }
}

// A saved rectangle that lies wholly off every screen (a monitor that is gone) is moved onto the
// primary screen, keeping its size. The game never saves one without area or one larger than the
// desktop (an edited store can hold both): the first would leave no board to see, the second
// would ask for gigabytes of window memory. They get the first start's size, or the desktop's.
QRect on_some_screen(QRect r) {
    if (r.width() <= 0 || r.height() <= 0)
        r.setSize(QSize(390, 466));
    if (QScreen* primary = QGuiApplication::primaryScreen())
        r.setSize(r.size().boundedTo(primary->virtualSize()));
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().intersects(r))
            return r;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect avail = primary->availableGeometry();
        r.moveTopLeft(avail.topLeft() + QPoint(10, 10));
    }
    return r;
}

}  // namespace

void install_menu() {
    GameWindow* w = main_window.window;
    if (!w)
        return;
    auto* layout = static_cast<QVBoxLayout*>(w->layout());
    QWidget* old = layout->menuBar();
    layout->setMenuBar(make_menu_bar(settings.german ? IDR_MENU_GERMAN : IDR_MENU_ENGLISH));
    delete old;
}

bool create_main_window() {
    apply_program_identity();  // before the window exists: Qt reads the class at its creation
    auto* w = new GameWindow;
    main_window.window = w;
    w->setWindowTitle(QString::fromStdString(load_text(IDS_PRODUCT)));
    QIcon icon;
    icon.addFile(QString::fromLatin1(asset_main_icon), QSize(32, 32));
    icon.addFile(QString::fromLatin1(asset_small_icon), QSize(16, 16));
    w->setWindowIcon(icon);
    auto* client = new BoardView(w);
    main_window.client = client;
    // Small enough for any screen, large enough for a board of 41 with cells of six pixels and
    // for the status bar's three parts to show a score, the bonus and the preview.
    client->setMinimumSize(min_client_width, min_client_height);
    w->layout()->addWidget(client);
    install_menu();

    dialog_context.owner = w;
    dialog_context.show_help_contents = [] { show_help_contents(); };
    dialog_context.show_help_topic = [](const std::string& k) { show_help_topic(k); };
    dialog_context.relayout = [] {
        if (main_window.client)
            compute_layout(main_window.client->width(), main_window.client->height());
    };

    // The window's outer rectangle as it was saved. The frame is not known yet: the client gets
    // the whole outer rectangle until the frame appears (fit_window_to_frame).
    const WindowRect& s = settings.window_rect;
    const QRect outer = on_some_screen(QRect(s.left, s.top, s.right - s.left, s.bottom - s.top));
    settings.window_rect = {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
    main_window.frame = QMargins();
    if (platform_knows_window_position())
        w->setGeometry(outer);
    else
        w->resize(outer.size());

    if (!create_board(settings.dimensions)) {
        show_message(load_text(IDS_NO_MEMORY), load_text(IDS_ERROR), MessageKind::warning);
        close_main_window();
        return false;
    }
    init_palette();
    create_game_status_bar();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    seed_random(static_cast<std::uint32_t>(ms.count()));
    draw_next_piece();
    main_window.created = true;
    return true;
}

void show_main_window() {
    GameWindow* w = main_window.window;
    w->show();
    fit_window_to_frame();  // a frame known at once (client-side decorations)
    // A window manager that neither activates nor repaints the window after framing it is
    // caught a little later.
    for (const int ms : {250, 1000, 3000})
        QTimer::singleShot(ms, w, [] { fit_window_to_frame(); });
    watch_for_lost_keyboard();
    w->activateWindow();
    w->raise();
    main_window.client->setFocus();
    main_window.client->repaint();
    install_accelerators();
}

void destroy_main_window() {
    if (main_window.destroyed)
        return;
    stop_timer();
    main_window.destroyed = true;
    delete main_window.preview;
    main_window.preview = nullptr;
    release_board();
    // A logout gives a program a few seconds: the store's and the highscore file's locks are
    // waited for that long in all, and what another program's lock kept out stays unwritten
    // (the highscores with their warning).
    limit_lock_waits(shutdown_lock_wait_ms);
    save_window_rect();
    save_highscores_at_exit();
    if (main_window.window) {
        auto* layout = static_cast<QVBoxLayout*>(main_window.window->layout());
        delete layout->menuBar();
    }
    QCoreApplication::quit();
}
