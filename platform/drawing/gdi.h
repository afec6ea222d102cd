#pragma once
// Drawing with the classic device-context rules over QPainter.
//
// A DrawContext holds the selected pen and brush, as a classic device context does, and every
// shape is drawn with what is selected. Coordinates follow the classic edge rules: a bounding
// rectangle (left, top, right, bottom) excludes its right and bottom edge, and a one-pixel pen
// is drawn inside it. Antialiasing is always off and pens are cosmetic, so the same call gives
// the same pixels on every machine.
//
// Pens and brushes are plain values: nothing to create or delete. Memory bitmaps are QPixmaps;
// paint one through a QPainter of its own and copy it with copy_pixmap.
//
// A context draws in device pixels. On a scaled screen (a device pixel ratio f other than 1) a
// picture laid out in logical pixels maps its coordinates with device_pixel and device_length and
// computes its shapes at that size, so outlines stay one device pixel wide and the shapes stay
// sharp instead of being drawn small and stretched. At f = 1 device and logical pixels are one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <span>
#include <string_view>

class QPainter;

struct Pen {
    bool null = false;  // draws nothing
    QColor colour = Qt::black;
    int width = 1;  // 0 and 1 both mean one pixel
};

struct Brush {
    bool null = false;  // fills nothing
    QColor colour = Qt::white;
};

enum class StockPen { white, black, null };
enum class StockBrush { white, light_grey, grey, dark_grey, black, null };

Pen stock_pen(StockPen which);
Brush stock_brush(StockBrush which);
Pen solid_pen(int width, QColor colour);
Brush solid_brush(QColor colour);

struct DrawContext {
    QPainter* painter = nullptr;
    Pen pen;           // selected pen; the black stock pen at first
    Brush brush;       // selected brush; the white stock brush at first
    double scale = 1;  // device pixels per logical pixel
};

// A context over an active painter (on a widget, a pixmap or an image). Turns antialiasing off
// and replaces the painter's world transform, so that its coordinates are the device's pixels.
DrawContext make_draw_context(QPainter& painter);

// The device pixel where logical coordinate v begins: v * scale, rounded down. Neighbouring
// logical spans map to neighbouring device spans, so a grid keeps no seams.
int device_pixel(const DrawContext& dc, int v);
// A logical length in whole device pixels, rounded down.
int device_length(const DrawContext& dc, int length);
// The device pixels of a logical rectangle: from device_pixel of its left and top edges to
// device_pixel of its exclusive right and bottom edges.
QRect device_rect(const DrawContext& dc, const QRect& logical);
// Every device pixel that a logical rectangle touches (its right and bottom edges rounded up).
QRect device_cover(const DrawContext& dc, const QRect& logical);
// The device pixels that hold a picture of a logical size at a scale, rounded up.
QSize device_size(const QSize& logical, double scale);

// Select a pen or brush; each returns the one selected before, so the caller can put it back.
Pen select_pen(DrawContext& dc, const Pen& pen);
Brush select_brush(DrawContext& dc, const Brush& brush);

// Outline in the pen, inside filled with the brush. With a one-pixel pen the outline covers
// left..right-1 and top..bottom-1; with the null pen the fill covers left..right-2, top..bottom-2.
void draw_rectangle(DrawContext& dc, int left, int top, int right, int bottom);
// Fills left..right-1 x top..bottom-1 with the given brush; no outline, the selection is unchanged.
void fill_rect(DrawContext& dc, int left, int top, int right, int bottom, const Brush& brush);
// The ellipse inscribed in the rectangle, outlined and filled as draw_rectangle.
void draw_ellipse(DrawContext& dc, int left, int top, int right, int bottom);
// The part of the inscribed ellipse cut off by the chord from where the ray from the centre
// through (x1, y1) meets the ellipse, running counter-clockwise on screen to where the ray through
// (x2, y2) meets it. Equal rays give the whole ellipse.
void draw_chord(DrawContext& dc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                int y2);
// A closed polygon, filled by the odd-even rule.
void draw_polygon(DrawContext& dc, std::span<const QPoint> points);
// Copies width x height pixels of the source from (sx, sy) to (x, y), replacing what is there;
// the source is addressed in its own pixels, whatever its device pixel ratio.
void copy_pixmap(DrawContext& dc, int x, int y, int width, int height, const QPixmap& source,
                 int sx, int sy);

// A picture loaded by name for a device pixel ratio: where the ratio is above 1 and a drawing at
// twice the size sits beside the file ("name@2x.png"), that one, with a pixel ratio of 2, so
// that it is shown at the size of the original without being enlarged. (Icons loaded through
// QIcon find such files by themselves.)
QPixmap load_picture(const QString& path, double device_pixel_ratio);

// The classic colour scheme (light grey button faces, navy selection, white fields), for
// programs that want to look like it; apply it with QApplication::setPalette.
QPalette classic_palette();
// The colour of button faces (dialogs, status bars) in the application's palette.
QColor button_face_colour();

// The font of a classic font name and point size at 96 dots per inch: "MS Sans Serif" and
// "Small Fonts" become DejaVu Sans, any other name is asked for as it is (falling back to
// DejaVu Sans); the point size becomes the pixel size points * 96 / 72, rounded.
QFont classic_font(std::string_view face, int points);
