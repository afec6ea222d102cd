#pragma once
// A classic status bar: a strip of parts at the bottom of a window, each in a sunken frame,
// showing a text or whatever its owner draws there, the whole in a one-pixel black border.
//
// Parts are given by their right edges in pixels from the inside of the border (-1: to the bar's
// right end); each part starts two pixels right of the previous one's edge. The bar does not place itself: its
// owner calls place_status_bar from its resize handling, with its client area's size.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DrawContext;

// Draws an owner-drawn part. The context paints on the bar, clipped to the part's inside; item
// is that inside (the part without its frame) in the context's device pixels.
using StatusDrawFunction = std::function<void(DrawContext& dc, const QRect& item)>;

struct StatusPart {
    int right_edge = -1;
    std::string text;         // UTF-8; not shown when draw is set
    StatusDrawFunction draw;  // owner-drawn when set
    // What a reader is told of an owner-drawn part, asked when it reads the part (a text part
    // reads as its text).
    std::function<std::string()> accessible_name, accessible_description;
};

// The control. It only paints its parts; everything else is done by the functions below.
class StatusBar : public QWidget {
  public:
    explicit StatusBar(QWidget* parent);
    std::vector<StatusPart> parts;
    // Parts whose change a reader is still to be told of, a bit each, and what it was told last.
    unsigned accessible_pending = 0;
    std::vector<std::pair<std::string, std::string>> accessible_told;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The bar's picture at a scale factor: an image of its size in device pixels, with one-pixel
// border and frame lines at any scale and the texts drawn at that resolution.
QImage render_status_bar(const StatusBar& bar, double scale);

// A status bar in the classic status font, with no parts yet; owned by parent.
StatusBar* create_status_bar(QWidget* parent);

// Replaces the parts' right edges, keeping the texts and draw functions of parts that stay.
void set_status_parts(StatusBar& bar, std::span<const int> right_edges);
// Sets a part's text (UTF-8) and repaints it; a part that does not exist is ignored.
void set_status_text(StatusBar& bar, int part, std::string_view text);
// Makes a part owner-drawn; an empty function makes it a text part again.
void set_status_owner_draw(StatusBar& bar, int part, StatusDrawFunction draw);
// What a reader is told of an owner-drawn part: its name and a description of what it shows.
// The owner calls announce_status_part (status_bar_accessible.h) when what it draws changes.
void set_status_part_accessible(StatusBar& bar, int part, std::function<std::string()> name,
                                std::function<std::string()> description);

// The height of a classic status bar in the bar's font: the text height and 10 pixels of
// border, frames and margins.
int status_bar_height(const StatusBar& bar);
// Puts the bar across the whole client width at the bottom edge of the client area.
void place_status_bar(StatusBar& bar, int client_width, int client_height);

// A part's rectangle in the bar's logical pixels, frame included, and its inside; empty for a
// part that does not exist or has no room.
QRect status_part_rect(const StatusBar& bar, int part);
QRect status_item_rect(const StatusBar& bar, int part);
