#pragma once
// Dialog units: a template's coordinates measured in its font's average character size.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRect>

class QFont;

// Dialog units of a font, and their conversion to pixels (each value rounded on its own).
struct DialogBaseUnits {
    int x = 0;  // average character width
    int y = 0;  // character height: a whole line as the text layout sets it
};
DialogBaseUnits dialog_base_units(const QFont& font);
QRect dialog_rect_to_pixels(const DialogBaseUnits& units, int x, int y, int width, int height);
