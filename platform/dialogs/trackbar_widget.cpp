// The dialog templates' trackbar: its painting and the value it shows while moved.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs/trackbar_widget.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWidget>

// Draws a horizontal slider from the style's own parts with its channel painted by hand, and pops
// up the value while the user moves it. The user's actions reach show_value, while a value change
// from either the user or the program refreshes the ordinary tool tip. Both the popup and the
// painting ask the style where the thumb sits, so they follow its geometry.
TrackbarWidget::TrackbarWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Only the user's moves: the program setting positions (the Default button) shows nothing.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // The slider position has already moved when this signal arrives but value() has not, so
        // the position is what must be shown.
        if (action != QAbstractSlider::SliderNoAction)
            show_value(sliderPosition());
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) { setToolTip(QString::number(value)); });
    // The first value emits no valueChanged, so its tip is set by hand.
    setToolTip(QString::number(value()));
}

namespace {

// A tooltip already shown is moved to the new place, but on Wayland a shown pop-up cannot move:
// it would stay where the first value stood while the thumb goes on. Hidden first, the next one
// is a new pop-up, placed at the thumb.
void hide_shown_tooltip_on_wayland() {
    if (!QToolTip::isVisible() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            window->hide();
}

}  // namespace

void TrackbarWidget::show_value(int value) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = value;
    const QRect thumb = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    hide_shown_tooltip_on_wayland();
    QToolTip::showText(mapToGlobal(QPoint(thumb.center().x(), thumb.top())), QString::number(value), this, thumb);
}

void TrackbarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    // Where the thumb's centre would be at a given value, so the channel's ends and the band line
    // up with the real thumb.
    const auto centre_of = [&](int value) {
        QStyleOptionSlider at = option;
        at.sliderPosition = value;
        at.sliderValue = value;
        return style()->subControlRect(QStyle::CC_Slider, &at, QStyle::SC_SliderHandle, this).center().x();
    };
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int first = centre_of(minimum()) - 4;
    // With end centres at 10 and 110 the channel covers 6 to 114, which is 109 pixels.
    const QRect channel(first, groove.center().y() - 2, centre_of(maximum()) + 4 - first + 1, 5);
    painter.fillRect(channel, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(channel.topLeft(), channel.topRight());
    painter.drawLine(channel.topLeft(), channel.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    // Starting one pixel in leaves the corners to the dark lines.
    painter.drawLine(channel.bottomLeft() + QPoint(1, 0), channel.bottomRight());
    painter.drawLine(channel.topRight() + QPoint(0, 1), channel.bottomRight());
    if (show_selection && selection_last >= selection_first) {
        const int left = centre_of(selection_first);
        const int right = centre_of(selection_last);
        painter.fillRect(QRect(left, channel.top() + 1, right - left + 1, channel.height() - 2),
                         palette().color(QPalette::Highlight));
    }
    // The thumb comes last so that it lies over the channel and band.
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
