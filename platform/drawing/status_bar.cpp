// The status bar: parts in sunken frames inside a one-pixel border, texts and an owner-drawn part.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/status_bar.h"

#include "platform/accessibility/status_bar_accessible.h"
#include "platform/drawing/gdi.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace {

// Classic status bar metrics: a one-pixel black border around the bar, inside it a two-pixel
// band above the part frames and a two-pixel gap between parts.
constexpr int border = 1;
constexpr int top_border = 2;
constexpr int part_gap = 2;

bool part_exists(const StatusBar& bar, int part) {
    return part >= 0 && part < static_cast<int>(bar.parts.size());
}

void fill_solid(DrawContext& dc, const QRect& r, const QColor& colour) {
    fill_rect(dc, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), solid_brush(colour));
}

// One-device-pixel lines along the edges of a rectangle of device pixels.
void draw_sunken_frame(DrawContext& dc, const QRect& r, const QPalette& palette) {
    const QColor dark = palette.color(QPalette::Dark);
    const QColor light = palette.color(QPalette::Light);
    fill_solid(dc, QRect(r.left(), r.top(), r.width(), 1), dark);
    fill_solid(dc, QRect(r.left(), r.top(), 1, r.height()), dark);
    fill_solid(dc, QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), light);
    fill_solid(dc, QRect(r.right(), r.top() + 1, 1, r.height() - 1), light);
}

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setFont(classic_font("MS Sans Serif", 8));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    install_status_bar_accessible();
}

// The bar is drawn into an image of its size in device pixels and copied, so that its frames
// land on whole device pixels even where the bar sits at a fraction of one.
void StatusBar::paintEvent(QPaintEvent*) {
    const QImage image = render_status_bar(*this, devicePixelRatioF());
    QPainter screen(this);
    make_draw_context(screen);  // copies pixel for pixel
    screen.drawImage(QRectF(image.rect()), image, QRectF(image.rect()));
}

QImage render_status_bar(const StatusBar& bar, double scale) {
    QImage image(device_size(bar.size(), scale), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(scale);
    const QPalette& palette = bar.palette();
    const std::vector<StatusPart>& parts = bar.parts;
    {
        QPainter painter(&image);
        DrawContext dc = make_draw_context(painter);
        fill_solid(dc, image.rect(), palette.color(QPalette::Button));
        select_brush(dc, stock_brush(StockBrush::null));
        select_pen(dc, stock_pen(StockPen::black));
        draw_rectangle(dc, 0, 0, image.width(), image.height());
        for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
            const QRect frame = status_part_rect(bar, i);
            if (frame.isEmpty())
                continue;
            draw_sunken_frame(dc, device_rect(dc, frame), palette);
            const QRect item = status_item_rect(bar, i);
            if (item.isEmpty())
                continue;
            const QRect device_item = device_rect(dc, item);
            painter.save();
            painter.setClipRect(device_item);
            if (parts[i].draw) {
                DrawContext part_dc = make_draw_context(painter);
                parts[i].draw(part_dc, device_item);
            } else {
                painter.resetTransform();  // text is laid out in logical pixels
                painter.setFont(bar.font());
                painter.setPen(palette.color(QPalette::ButtonText));
                painter.drawText(item.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 QString::fromStdString(parts[i].text));
            }
            painter.restore();
        }
    }
    return image;
}

StatusBar* create_status_bar(QWidget* parent) {
    auto* bar = new StatusBar(parent);
    bar->show();
    return bar;
}

void set_status_parts(StatusBar& bar, std::span<const int> right_edges) {
    bar.parts.resize(right_edges.size());
    for (std::size_t i = 0; i < right_edges.size(); ++i)
        bar.parts[i].right_edge = right_edges[i];
    bar.update();
}

void set_status_text(StatusBar& bar, int part, std::string_view text) {
    if (!part_exists(bar, part))
        return;
    const bool changed = bar.parts[part].text != text;
    bar.parts[part].text.assign(text);
    bar.update(status_part_rect(bar, part));
    if (changed)
        announce_status_part(bar, part);
}

void set_status_owner_draw(StatusBar& bar, int part, StatusDrawFunction draw) {
    if (!part_exists(bar, part))
        return;
    bar.parts[part].draw = std::move(draw);
    bar.update(status_part_rect(bar, part));
}

void set_status_part_accessible(StatusBar& bar, int part, std::function<std::string()> name,
                                std::function<std::string()> description) {
    if (!part_exists(bar, part))
        return;
    bar.parts[part].accessible_name = std::move(name);
    bar.parts[part].accessible_description = std::move(description);
    announce_status_part(bar, part);
}

int status_bar_height(const StatusBar& bar) {
    // Frame line, two pixels of margin, the text, two pixels, frame line, the band above, and
    // the border above and below.
    return QFontMetrics(bar.font()).height() + 2 + 4 + top_border + 2 * border;
}

void place_status_bar(StatusBar& bar, int client_width, int client_height) {
    const int height = status_bar_height(bar);
    bar.setGeometry(0, client_height - height, std::max(client_width, 0), height);
}

QRect status_part_rect(const StatusBar& bar, int part) {
    if (!part_exists(bar, part))
        return QRect();
    // Edges count from the inside of the border, as a bordered control's client area does.
    const int left = part == 0 ? border : status_part_rect(bar, part - 1).right() + 1 + part_gap;
    const int edge = bar.parts[part].right_edge;
    const int right = std::max(left, edge < 0 ? bar.width() - border : edge + border);  // exclusive
    const int top = border + top_border;
    const int height = bar.height() - border - top;
    if (right == left || height <= 0)
        return QRect(left, top, 0, 0);
    return QRect(left, top, right - left, height);
}

QRect status_item_rect(const StatusBar& bar, int part) {
    const QRect frame = status_part_rect(bar, part);
    if (frame.width() <= 2 || frame.height() <= 2)
        return QRect();
    return frame.adjusted(1, 1, -1, -1);
}
