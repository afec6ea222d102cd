// Sets the Motif window manager hints of a dialog window, which Qt would set to "all functions"
// for a dialog without a close box.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_frame_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// The Motif hint's fields and bits, as window managers read them.
constexpr std::uint32_t hints_functions = 1u << 0;
constexpr std::uint32_t hints_decorations = 1u << 1;
constexpr std::uint32_t function_move = 1u << 2;
constexpr std::uint32_t function_close = 1u << 5;
constexpr std::uint32_t decoration_border = 1u << 1;
constexpr std::uint32_t decoration_title = 1u << 3;
constexpr std::uint32_t decoration_menu = 1u << 4;

}  // namespace

void ask_for_dialog_functions(QWidget* window) {
    const bool close_box = window && window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Never winId(): on a window not yet created it would make the owner's child widgets native.
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    if (!id)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const std::array<std::uint32_t, 5> hints = {
        hints_functions | hints_decorations,
        function_move | (close_box ? function_close : 0u),
        decoration_border | decoration_title | (close_box ? decoration_menu : 0u),
        0u,  // input mode: Qt's modality decides
        0u,
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    std::free(atom);  // NOLINT(cppcoreguidelines-no-malloc): xcb hands replies out with malloc
    xcb_flush(connection);
}
