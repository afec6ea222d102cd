// Dialog units from the dialog font, and their conversion to pixels.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

int mul_div(int value, int numerator, int denominator) {
    return static_cast<int>(std::llround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

DialogBaseUnits dialog_base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // A line as the text layout sets it, rounded up: DejaVu Sans at 9 pixels needs 10.5, and a
    // unit from the rounded-down height would leave an 8-unit text without its descenders.
    const int line = static_cast<int>(std::ceil(QFontMetricsF(font).height() - 0.01));
    return DialogBaseUnits{(letters / 26 + 1) / 2, std::max(metrics.height(), line)};
}

QRect dialog_rect_to_pixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
    return QRect(mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(width, units.x, 4), mul_div(height, units.y, 8));
}
