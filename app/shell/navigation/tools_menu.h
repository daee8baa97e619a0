#pragma once

#include "app/ui/theme/app_icons.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace quorvel::app {

// One bubble of the tools menu: its icon and what clicking it does.
struct ToolBubble {
    AppIcon icon;
    std::function<void()> action;
    // The tool's name, shown as the bubble's tool tip.
    QString name;
};

// The tools menu of the navigation bar: a row of round bubbles that pop out one after another. It lies over the
// widgets around the bar (so nothing clips it) and is drawn a little larger than the menu's own box, so that the
// bubbles' overshoot and shadows fit; only the menu's box counts as "over the menu", and it takes the pointer only
// while it is interactive.
class ToolsMenu : public QWidget {
    Q_OBJECT
public:
    // Room around the menu's box for the bubbles' overshoot and shadows.
    static constexpr int kOverhang = 8;

    explicit ToolsMenu(QWidget *parent = nullptr);

    void setBubbles(QList<ToolBubble> bubbles);
    int bubbleCount() const { return m_bubbles.size(); }
    QList<AppIcon> icons() const;

    // Places the menu's box, given in the parent's frame.
    void setMenuRect(const QRect &rect);
    // The menu's box in the parent's frame.
    QRect menuRect() const;
    // The point of the menu's animation, 0 closed .. 1 open.
    void setProgress(double controllerValue);
    double progress() const { return m_progress; }
    // Whether the menu takes the pointer; a menu that stops taking it is no longer hovered.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    // The centre of a bubble at rest, in this widget's frame.
    QPointF bubbleCentre(int position) const;

signals:
    void hoverEntered();
    void hoverExited();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF boxInWidget() const;
    // The bubble under a point of this widget, as it is drawn now; -1 for none.
    int bubbleAt(const QPointF &point) const;
    void setHovered(bool hovered);

    QList<ToolBubble> m_bubbles;
    double m_progress = 0;
    bool m_interactive = false;
    bool m_hovered = false;
    int m_pressedBubble = -1;
};

} // namespace quorvel::app
