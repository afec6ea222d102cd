/*
 * Draws a row of sunken parts, each showing its text or the output of a draw function. Part
 * rectangles are not stored: painting and partial updates both derive them from the right edges
 * and the bar's current size, so they agree after a resize. set_status_parts has to come first,
 * because the text and draw setters ignore a part that does not exist yet. The setters only change
 * the data and request a repaint; paintEvent does the drawing later.
 */
#include "platform/status_bar.h"

#include "platform/gdi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace {

// Classic status bar metrics: a two-pixel band above the part frames and a two-pixel gap
// between parts.
constexpr int top_border = 2;
constexpr int part_gap = 2;

bool valid(const StatusBar& bar, int part) {
    return part >= 0 && part < static_cast<int>(bar.parts.size());
}

// QRect's right and bottom are the last pixels inside it, so the lines stay within r. The light
// lines start one pixel in, leaving the top right and bottom left corners dark.
void draw_sunken_frame(QPainter& painter, const QRect& r, const QPalette& palette) {
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
}

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
    setFont(classic_font("MS Sans Serif", 8));
    setAutoFillBackground(false);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const QRect frame = status_part_rect(*this, i);
        if (frame.isEmpty())
            continue;
        draw_sunken_frame(painter, frame, palette());
        const QRect item = status_item_rect(*this, i);
        if (item.isEmpty())
            continue;
        // The clip, and a pen or font that a draw function sets, must not carry over to the next
        // part.
        painter.save();
        painter.setClipRect(item);
        if (parts[i].draw) {
            DrawContext dc = make_draw_context(painter);
            parts[i].draw(dc, item);
        } else {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(item.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(parts[i].text));
        }
        painter.restore();
    }
}

StatusBar* create_status_bar(QWidget* parent) {
    auto* bar = new StatusBar(parent);
    // A child created after its parent was shown stays hidden until it is shown itself.
    bar->show();
    return bar;
}

void set_status_parts(StatusBar& bar, std::span<const int> right_edges) {
    // Parts that remain keep their text and draw function; those beyond the new count lose them.
    bar.parts.resize(right_edges.size());
    for (std::size_t i = 0; i < right_edges.size(); ++i)
        bar.parts[i].right_edge = right_edges[i];
    bar.update();
}

void set_status_text(StatusBar& bar, int part, std::string_view text) {
    if (!valid(bar, part))
        return;
    bar.parts[part].text.assign(text);
    bar.update(status_part_rect(bar, part));
}

std::string status_text(const StatusBar& bar, int part) {
    return valid(bar, part) ? bar.parts[part].text : std::string();
}

void set_status_owner_draw(StatusBar& bar, int part, StatusDrawFunction draw) {
    if (!valid(bar, part))
        return;
    // An empty function brings the part's text back, as the text is kept meanwhile.
    bar.parts[part].draw = std::move(draw);
    bar.update(status_part_rect(bar, part));
}

// A font height of 13 gives 21: the frame is then 19 high and its inside 17, two pixels more than
// the text on either side.
int status_bar_height(const StatusBar& bar) {
    // Frame line, two pixels of margin, the text, two pixels, frame line, and the band above.
    return QFontMetrics(bar.font()).height() + 2 + 4 + top_border;
}

void place_status_bar(StatusBar& bar, int client_width, int client_height) {
    const int height = status_bar_height(bar);
    bar.setGeometry(0, client_height - height, std::max(client_width, 0), height);
}

QRect status_part_rect(const StatusBar& bar, int part) {
    if (!valid(bar, part))
        return QRect();
    // Each part starts after the previous one's gap. With edges 100, 200 and -1 in a bar 300 wide,
    // the parts cover 0 to 99, 102 to 199 and 202 to 299; a negative edge means the bar's right
    // end.
    const int left = part == 0 ? 0 : status_part_rect(bar, part - 1).right() + 1 + part_gap;
    const int edge = bar.parts[part].right_edge;
    const int right = std::max(left, edge < 0 ? bar.width() : edge);  // exclusive
    const int height = bar.height() - top_border;
    if (right == left || height <= 0)
        return QRect(left, top_border, 0, 0);
    return QRect(left, top_border, right - left, height);
}

QRect status_item_rect(const StatusBar& bar, int part) {
    const QRect frame = status_part_rect(bar, part);
    // The frame lines take one pixel on each side, so a size of 2 or less has no inside.
    if (frame.width() <= 2 || frame.height() <= 2)
        return QRect();
    return frame.adjusted(1, 1, -1, -1);
}
