#pragma once
// The trackbar control of dialog templates: a slider drawn in the classic manner.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSlider>

class QPaintEvent;

// A horizontal trackbar: a sunken white channel, which can show a selection band, under the
// style's tick marks and thumb. (Styles that fill the groove up to the thumb would hide the band
// and show a level the control does not mean.)
class TrackbarWidget : public QSlider {
  public:
    explicit TrackbarWidget(QWidget* parent);
    bool show_selection = false;
    int selection_first = 0;
    int selection_last = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Moved by the user (mouse or keys), the trackbar shows its value over the thumb: one
    // step of a long range is too small to see.
    void show_value(int value);
};
