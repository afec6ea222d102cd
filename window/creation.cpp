// Creation of the main window: its widgets, board, palette and status bar, then its first show.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/creation.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

#include "engine/engine.h"
#include "engine/window_services.h"
#include "platform/windows/window_focus.h"
#include "records/dialog_context.h"
#include "records/settings.h"
#include "resources/asset_paths.h"
#include "resources/ids.h"
#include "window/accessibility.h"
#include "window/board_painter.h"
#include "window/commands.h"
#include "window/game_window.h"
#include "window/help_and_about.h"
#include "window/main_window.h"
#include "window/program_identity.h"
#include "window/status.h"

namespace {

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

bool create_main_window() {
    apply_program_identity();  // before the window exists: Qt reads the class at its creation
    install_game_accessibility();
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
            client_size_changed(main_window.client->width(), main_window.client->height());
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
    QWidget* w = main_window.window;
    w->show();
    fit_window_to_frame();  // a frame known at once (client-side decorations)
    // A window manager that neither activates nor repaints the window after framing it is
    // caught a little later.
    for (const int ms : {250, 1000, 3000})
        QTimer::singleShot(ms, w, [] { fit_window_to_frame(); });
    watch_for_lost_keyboard();
    give_keyboard_to(w);
    w->raise();
    main_window.client->setFocus();
    main_window.client->repaint();
    install_accelerators();
}
