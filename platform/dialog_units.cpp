// Dialog units from the dialog font, and their conversion to pixels.
#include "platform/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace {

// Computes in double to avoid int overflow and rounds halves away from zero: 5 * 6 / 4 = 7.5 gives
// 8.
int mul_div(int value, int numerator, int denominator) {
    return static_cast<int>(std::llround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

// Averages 52 letters with rounding: a total width of 390 gives 390 / 26 = 15, then (15 + 1) / 2 =
// 8 for 7.5.
DialogBaseUnits dialog_base_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

// Position and size are rounded separately.
QRect dialog_rect_to_pixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
    return QRect(mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(width, units.x, 4), mul_div(height, units.y, 8));
}
