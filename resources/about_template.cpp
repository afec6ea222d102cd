// The About dialog's template.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/about_template.h"

#include "resources/asset_paths.h"

namespace {

// Constant data for the About box: one template holding caption, size, font and role, and one
// control list, whose controls other than OK share the id -1. The two accessors hand out a
// reference and a span to these static objects, so nothing is copied.
const DialogTemplate about{"Information", 0, 0, 192, 71, "MS Sans Serif", 8, dialog_close_box | dialog_centred, "about"};

const DialogControl controls[] = {
    {ControlKind::push_button, id_ok, "&OK", 20, 44, 50, 16, style_default},
    {ControlKind::text, -1, "Kreisla '97\nWhirlytiles '97\nVersion 1.00", 30, 5, 61, 27, style_centre},
    {ControlKind::text, -1, "Brimtide Software\n(c) 1997", 126, 44, 60, 20, style_none},
    {ControlKind::icon, -1, asset_about_icon, 104, 40, 18, 20, style_none},
    {ControlKind::icon, -1, asset_main_icon, 5, 5, 21, 20, style_none},
    {ControlKind::frame, -1, "", 94, 36, 92, 28, style_grey | style_sunken},
};

}  // namespace

const DialogTemplate& about_template() { return about; }
std::span<const DialogControl> about_controls() { return controls; }
