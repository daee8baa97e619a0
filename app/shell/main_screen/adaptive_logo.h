#pragma once

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QSvgRenderer;

namespace quorvel::app {

class ThemeNotifier;

// The product logo (assets/images/logo.svg) at a fixed size, its shape filled with a gradient of the primary colour
// from the top-left to the bottom-right corner. It follows the theme's colour at once.
class AdaptiveLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kLightnessShift = 0.06;

    // The logo keeps its proportions and is centred in width x height logical pixels.
    AdaptiveLogo(ThemeNotifier &theme, int width, int height, QWidget *parent = nullptr);

    // The colour with its HSL lightness moved by the amount and kept within 0 to 1; hue, saturation and alpha stay.
    static QColor shiftLightness(const QColor &color, qreal amount);
    // The gradient's colours: the primary colour lightened by kLightnessShift at 0, itself at 0.5, and darkened by
    // kLightnessShift at 1.
    static QGradientStops gradientStops(const QColor &primary);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture(const QColor &primary, qreal devicePixelRatio) const;

    QPointer<ThemeNotifier> m_theme;
    QSize m_size;
    QSvgRenderer *m_renderer;
};

} // namespace quorvel::app
