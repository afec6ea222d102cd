#pragma once
// The trackbar control of dialog templates: a slider drawn in the classic manner.
#include <QSlider>

class QPaintEvent;

// A horizontal trackbar: a sunken white channel, which can show a selection band, under the
// style's tick marks and thumb. (Styles that fill the groove up to the thumb would hide the band
// and show a level the control does not mean.)
class TrackbarWidget : public QSlider {
  public:
    explicit TrackbarWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}
    bool show_selection = false;
    int selection_first = 0;
    int selection_last = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
