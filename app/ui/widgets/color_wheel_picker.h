#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QSlider;

namespace quorvel::app {

class HueWheel;

// A colour chosen on a hue wheel: the wheel (hue around it, saturation from its centre out, 280 px wide by
// default), and below it a swatch of the colour with a brightness slider. Its thumb is filled with the colour. A
// drag on the wheel or the slider changes the colour and tells so; setColor() moves both without telling.
class ColorWheelPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWheelSize = 280;

    explicit ColorWheelPicker(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    HueWheel *wheel() const { return m_wheel; }
    QSlider *brightness() const { return m_brightness; }

signals:
    // The user changed the colour.
    void colorChanged(const QColor &color);

private:
    void pick(const QColor &color);

    QColor m_color;
    int m_hue = 0;
    int m_saturation = 0;
    HueWheel *m_wheel;
    QWidget *m_swatch;
    QSlider *m_brightness;
};

// The wheel alone: hue and saturation at full brightness under a thumb in the picked colour.
class HueWheel : public QWidget {
    Q_OBJECT
public:
    explicit HueWheel(QWidget *parent = nullptr);

    // The hue and saturation of `color` place the thumb; the colour fills it.
    void setColor(const QColor &color);
    // The hue and saturation at a point of the widget, kept inside the wheel.
    QColor colorAt(const QPointF &point, int brightness) const;

    QSize sizeHint() const override { return {ColorWheelPicker::kWheelSize, ColorWheelPicker::kWheelSize}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

signals:
    void picked(const QPointF &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF disc() const;

    QColor m_color;
    QImage m_wheel;
};

} // namespace quorvel::app
