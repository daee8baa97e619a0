#pragma once

#include "app/time/chips/chip_display.h"

#include <QTimer>
#include <QWidget>

namespace quorvel::app {

class ElidedTextTips;

// One session chip: draws what its ChipDisplay says and reports a tap or a long press (also a right click or the
// context-menu key).
class SessionChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static constexpr int kFixedRevisionHeight = 52;
    static constexpr int kMaxDescriptionWidth = 200;

    explicit SessionChip(QWidget *parent = nullptr);

    void setDisplay(ChipDisplay display);
    const ChipDisplay &display() const { return m_display; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void tapped();
    void longPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int leftWidth() const;
    int rightWidth() const;
    QColor dotColor() const;

    ChipDisplay m_display;
    // The description as drawn last, and the whole of it over a cut one.
    ElidedTextTips *m_tips;
    QTimer m_holdTimer;
    bool m_held = false;
};

} // namespace quorvel::app
