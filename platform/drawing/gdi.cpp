// The classic device-context drawing rules (edges, pens inside, chords) over QPainter.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/gdi.h"
#include "platform/files/text_utf8.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cmath>
#include <utility>

namespace {

// A null pen leaves before its colour or width is read. Any width below 1, negative ones included,
// becomes 1. The cosmetic flag keeps that width constant whatever transform the painter carries,
// such as the one make_draw_context sets.
QPen to_qpen(const Pen& pen) {
    if (pen.null)
        return QPen(Qt::NoPen);
    QPen result(pen.colour);
    result.setWidth(pen.width < 1 ? 1 : pen.width);
    result.setCosmetic(true);
    // Square caps and mitred joins keep the outline on whole pixels like the classic pens.
    result.setCapStyle(Qt::SquareCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

QBrush to_qbrush(const Brush& brush) {
    if (brush.null)
        return QBrush(Qt::NoBrush);
    return QBrush(brush.colour);
}

// Runs right before each outlined shape, so the selection in dc wins over any pen or brush set on
// the painter directly. fill_rect and copy_pixmap do without it.
void select_pen_and_brush(DrawContext& dc) {
    dc.painter->setPen(to_qpen(dc.pen));
    dc.painter->setBrush(to_qbrush(dc.brush));
}

// Swapped corners are drawn as if given in order, as the classic calls do.
void normalise(int& left, int& top, int& right, int& bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

// The rectangle QPainter needs so that outline and fill end where the classic rules end them.
QRect shape_rect(int left, int top, int right, int bottom) {
    // The pen adds one pixel on the right and bottom, hence the minus one: left 0 and right 10
    // give width 9, whose outline covers pixels 0 to 9. Without a pen the fill covers only 0 to 8.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

Pen stock_pen(StockPen which) {
    switch (which) {
    case StockPen::white:
        return Pen{false, QColor(255, 255, 255), 1};
    case StockPen::black:
        return Pen{false, QColor(0, 0, 0), 1};
    case StockPen::null:
        return Pen{true, QColor(0, 0, 0), 1};
    }
    // Reached only by a value outside the enumerators; the defaults of Pen make it the black
    // one-pixel pen.
    return Pen{};
}

Brush stock_brush(StockBrush which) {
    switch (which) {
    case StockBrush::white:
        return Brush{false, QColor(255, 255, 255)};
    case StockBrush::light_grey:
        return Brush{false, QColor(192, 192, 192)};
    case StockBrush::grey:
        return Brush{false, QColor(128, 128, 128)};
    case StockBrush::dark_grey:
        return Brush{false, QColor(64, 64, 64)};
    case StockBrush::black:
        return Brush{false, QColor(0, 0, 0)};
    case StockBrush::null:
        return Brush{true, QColor(255, 255, 255)};
    }
    return Brush{};
}

Pen solid_pen(int width, QColor colour) { return Pen{false, colour, width}; }

Brush solid_brush(QColor colour) { return Brush{false, colour}; }

// The context keeps a pointer to the painter, which must outlive it. Calling this again on the
// same painter, as render_status_bar does for owner-drawn parts, yields a new context with the
// stock pen and brush. The transform is replaced, not multiplied, so a second call does not shrink
// the drawing.
DrawContext make_draw_context(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawContext dc;
    dc.painter = &painter;
    dc.pen = stock_pen(StockPen::black);
    dc.brush = stock_brush(StockBrush::white);
    const QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    // The scale is a divisor below, so a ratio of zero or less falls back to 1.
    dc.scale = ratio > 0 ? ratio : 1.0;
    // QPainter scales by the ratio itself; undo that so whole numbers land on whole device pixels.
    painter.setWorldTransform(QTransform::fromScale(1 / dc.scale, 1 / dc.scale));
    return dc;
}

namespace {

// A scale such as 1.1 is not exact in binary: 10 * 1.1 must still reach 11.
constexpr double rounding_slack = 1e-6;

// floor, unlike a bare cast, also rounds negative coordinates down: -1 at scale 1.5 gives -2, not
// -1.
int scaled_down(double v, double scale) { return static_cast<int>(std::floor(v * scale + rounding_slack)); }
// The slack is subtracted here, so a product a hair above 11 stays 11 instead of becoming 12.
int scaled_up(double v, double scale) { return static_cast<int>(std::ceil(v * scale - rounding_slack)); }

}  // namespace

int device_pixel(const DrawContext& dc, int v) { return scaled_down(v, dc.scale); }

// Not the same as the distance between two mapped coordinates: at scale 1.5 a length of 1 gives 1,
// but the span from 1 to 2 maps to 1 to 3, two pixels.
int device_length(const DrawContext& dc, int length) { return scaled_down(length, dc.scale); }

QRect device_rect(const DrawContext& dc, const QRect& logical) {
    const int left = device_pixel(dc, logical.left());
    const int top = device_pixel(dc, logical.top());
    // Width and height are differences of mapped edges, not scaled lengths. At scale 1.5,
    // one-pixel columns at 1 and 2 become 1 to 3 and 3 to 4, touching without overlap. left() +
    // width() is used because QRect::right() is the last pixel inside.
    return QRect(left, top, device_pixel(dc, logical.left() + logical.width()) - left,
                 device_pixel(dc, logical.top() + logical.height()) - top);
}

QSize device_size(const QSize& logical, double scale) {
    return QSize(scaled_up(logical.width(), scale), scaled_up(logical.height(), scale));
}

// Neighbours may overlap here: at scale 1.5, columns 0 and 1 cover 0 to 2 and 1 to 3, sharing
// pixel 1.
QRect device_cover(const DrawContext& dc, const QRect& logical) {
    const int left = device_pixel(dc, logical.left());
    const int top = device_pixel(dc, logical.top());
    return QRect(left, top, scaled_up(logical.left() + logical.width(), dc.scale) - left,
                 scaled_up(logical.top() + logical.height(), dc.scale) - top);
}

Pen select_pen(DrawContext& dc, const Pen& pen) {
    Pen previous = dc.pen;
    dc.pen = pen;
    return previous;
}

Brush select_brush(DrawContext& dc, const Brush& brush) {
    Brush previous = dc.brush;
    dc.brush = brush;
    return previous;
}

void draw_rectangle(DrawContext& dc, int left, int top, int right, int bottom) {
    normalise(left, top, right, bottom);
    // After normalise the differences cannot be negative, so this catches equal edges.
    if (right - left < 1 || bottom - top < 1)
        return;
    select_pen_and_brush(dc);
    dc.painter->drawRect(shape_rect(left, top, right, bottom));
}

void fill_rect(DrawContext& dc, int left, int top, int right, int bottom, const Brush& brush) {
    normalise(left, top, right, bottom);
    if (brush.null || right == left || bottom == top)
        return;
    // The full width is passed, since no outline adds a pixel as in shape_rect.
    dc.painter->fillRect(QRect(left, top, right - left, bottom - top), brush.colour);
}

void draw_ellipse(DrawContext& dc, int left, int top, int right, int bottom) {
    normalise(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    select_pen_and_brush(dc);
    dc.painter->drawEllipse(shape_rect(left, top, right, bottom));
}

void draw_chord(DrawContext& dc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                int y2) {
    normalise(left, top, right, bottom);
    const QRect box = shape_rect(left, top, right, bottom);
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    // Also prevents a division by zero in angle: a box one pixel wide or high has a radius of 0
    // and draws nothing.
    if (rx <= 0 || ry <= 0)
        return;
    const double cx = box.left() + rx;
    const double cy = box.top() + ry;
    // QPainter measures angles on the circle the ellipse is stretched from, so a ray through a
    // point must be turned into that parametric angle, not taken as the plain screen angle.
    const auto angle = [&](int x, int y) {
        // y is negated because it grows downwards on screen while QPainter's angles grow
        // counter-clockwise.
        return std::atan2(-(y - cy) / ry, (x - cx) / rx) * 180.0 / M_PI;
    };
    const double start = angle(x1, y1);
    double span = angle(x2, y2) - start;
    // Brings the span above 0 and up to 360. With left and top 0, right 21 and bottom 11, the
    // centre is (10, 5): the points (20, 5) and (10, 0) give start 0 and span 90. Exchanged, they
    // give start 90 and span -90, which becomes 270. Equal rays give 0, which becomes 360.
    while (span <= 0)
        span += 360;
    while (span > 360)
        span -= 360;
    select_pen_and_brush(dc);
    // drawChord takes sixteenths of a degree, so a span of 90 is passed as 1440.
    dc.painter->drawChord(box, static_cast<int>(std::lround(start * 16)),
                          static_cast<int>(std::lround(span * 16)));
}

void draw_polygon(DrawContext& dc, std::span<const QPoint> points) {
    if (points.size() < 2)
        return;
    select_pen_and_brush(dc);
    // The points go through unchanged, without the shortening of shape_rect, so the rightmost and
    // lowest vertices are part of the outline.
    dc.painter->drawPolygon(points.data(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void copy_pixmap(DrawContext& dc, int x, int y, int width, int height, const QPixmap& source,
                 int sx, int sy) {
    if (width <= 0 || height <= 0 || source.isNull())
        return;
    const QPainter::CompositionMode mode = dc.painter->compositionMode();
    // Source mode copies alpha too, where the default mode would let the target show through
    // transparent pixels. The caller's mode is put back afterwards.
    dc.painter->setCompositionMode(QPainter::CompositionMode_Source);
    dc.painter->drawPixmap(QRect(x, y, width, height), source, QRect(sx, sy, width, height));
    dc.painter->setCompositionMode(mode);
}

QPixmap load_picture(const QString& path, double device_pixel_ratio) {
    if (device_pixel_ratio > 1) {
        const qsizetype dot = path.lastIndexOf(u'.');
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString doubled = dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot)
                                            : path + QStringLiteral("@2x");
        QPixmap sharp(doubled);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    // Also the fallback when the doubled picture cannot be loaded. If this one fails too, the
    // result is a null pixmap, which copy_pixmap ignores.
    return QPixmap(path);
}

QPalette classic_palette() {
    const QColor face(192, 192, 192);
    const QColor shadow(128, 128, 128);
    // The colours go by position: window text, button, light, dark, mid, text, bright text, base,
    // window.
    QPalette p(Qt::black, face, Qt::white, shadow, QColor(160, 160, 160), Qt::black, Qt::white,
               Qt::white, face);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, shadow);
    // Naming the Disabled group leaves the other groups alone; setColor without a group sets the
    // role in all of them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, shadow);
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    return p;
}

QColor button_face_colour() { return QApplication::palette().color(QPalette::Button); }

QFont classic_font(std::string_view face, int points) {
    const QString name = qs(face);
    QFont font;
    if (name.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0 ||
        name.compare(u"Small Fonts", Qt::CaseInsensitive) == 0 ||
        name.compare(u"MS Shell Dlg", Qt::CaseInsensitive) == 0 || name.isEmpty())
        font.setFamilies({QStringLiteral("DejaVu Sans")});
    else
        font.setFamilies({name, QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Classic fonts are sized for 96 dots per inch whatever the screen says.
    const int pixels = (points * 96 + 36) / 72;
    // QFont needs a pixel size above zero, so 0 points, which compute to 0, become 1.
    font.setPixelSize(pixels < 1 ? 1 : pixels);
    return font;
}
