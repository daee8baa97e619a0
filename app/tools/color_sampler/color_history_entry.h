#pragma once

#include <QRgb>
#include <QWidget>

class QLabel;

namespace quorvel::app {

// One colour of the sampler's history: a circle in the colour (ringed in the primary colour while it is the current
// one) beside its HEX text and its RGB text. A click on the HEX text asks for a HEX copy, on the RGB text for an RGB
// copy, anywhere else on the entry (the circle included) to make the colour current.
class ColorHistoryEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCircleSize = 24;
    static constexpr int kRingWidth = 2;

    ColorHistoryEntry(QRgb color, bool current, QWidget *parent = nullptr);

    QRgb color() const { return m_color; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QLabel *hexLine() const { return m_hex; }
    QLabel *rgbLine() const { return m_rgb; }

signals:
    void chosen(QRgb color);
    void hexCopyRequested(QRgb color);
    void rgbCopyRequested(QRgb color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF circleRect() const;

    QRgb m_color;
    bool m_current;
    QLabel *m_hex;
    QLabel *m_rgb;
};

} // namespace quorvel::app
