// Size and place of dialogs and message boxes over their owner, on its screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/window_placement.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Room in a title bar besides its text: the window icon and up to four buttons (window
// managers add minimise and maximise to dialogs whatever is asked), with their padding.
constexpr int title_bar_allowance = 112;
// A title bar and thin borders, for windows whose frame is not known yet.
constexpr QMargins fallback_frame(4, 24, 4, 6);

}  // namespace

int caption_frame_width(const QString& caption) {
    // Window managers draw titles in the desktop's font, usually bold.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (QApplication::font().pointSizeF() > font.pointSizeF())
        font.setPointSizeF(QApplication::font().pointSizeF());
    return QFontMetrics(font).horizontalAdvance(caption) + title_bar_allowance;
}

namespace {

// Whether a window manager has announced itself on the X screen, as managers following the
// desktop's window manager conventions do.
bool window_manager_announced() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!screen || !atom || atom->atom == XCB_ATOM_NONE) {
        std::free(atom);  // NOLINT(cppcoreguidelines-no-malloc): xcb hands replies out with malloc
        return false;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool announced = property && xcb_get_property_value_length(property) > 0;
    std::free(property);  // NOLINT(cppcoreguidelines-no-malloc)
    std::free(atom);      // NOLINT(cppcoreguidelines-no-malloc)
    return announced;
}

}  // namespace

bool title_bar_drawn(const QWidget* owner) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (owner && owner->window()->isVisible() && expected_frame(owner).top() > 0)
        return true;
    return window_manager_announced();
}

QRect available_area(const QWidget* owner) {
    const QScreen* screen = owner ? owner->window()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

QMargins frame_margins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins expected_frame(const QWidget* owner) {
    if (!owner || !owner->window()->isVisible())
        return fallback_frame;
    // A shown owner without a frame means no window manager: the dialog gets none either.
    return frame_margins(*owner->window());
}

QPoint client_origin(const QWidget* owner) {
    if (!owner)
        return QPoint(0, 0);
    const QWidget* window = owner->window();
    int below_menu = 0;
    if (const QLayout* layout = window->layout(); layout && layout->menuBar() && layout->menuBar()->isVisible())
        below_menu = layout->menuBar()->geometry().bottom() + 1;
    return window->mapToGlobal(QPoint(0, below_menu));
}

QSize bounded_client_size(QSize client, const QRect& area, const QMargins& frame) {
    const int width = area.width() - frame.left() - frame.right();
    const int height = area.height() - frame.top() - frame.bottom();
    return QSize(std::clamp(client.width(), 1, std::max(1, width)), std::clamp(client.height(), 1, std::max(1, height)));
}

QPoint frame_position_on_area(QPoint wanted, QSize client, const QRect& area, const QMargins& frame) {
    const int outer_width = client.width() + frame.left() + frame.right();
    const int outer_height = client.height() + frame.top() + frame.bottom();
    // Right and bottom edges first, so that a window larger than the area keeps its caption
    // and its left edge on screen.
    const int x = std::max(area.left(), std::min(wanted.x(), area.left() + area.width() - outer_width));
    const int y = std::max(area.top(), std::min(wanted.y(), area.top() + area.height() - outer_height));
    return QPoint(x, y);
}

QPoint frame_position_centred(const QWidget* owner, QSize client, const QRect& area, const QMargins& frame) {
    const QRect over = owner ? owner->window()->frameGeometry() : area;
    QRect outer(QPoint(0, 0), client.grownBy(frame));
    outer.moveCenter(over.center());
    return frame_position_on_area(outer.topLeft(), client, area, frame);
}
