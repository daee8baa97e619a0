#pragma once

#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"

#include <QWidget>

namespace quorvel::app {

// A button of the navigation bar: an icon in the primary colour with padding around it on a transparent ground, a
// soft rounded highlight while hovered or pressed, and the click cursor. It tells when the pointer enters and
// leaves it.
class NavBarButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = AppMetrics::kMediumRadius;

    NavBarButton(AppIcon icon, QWidget *parent = nullptr);

    AppIcon icon() const { return m_icon; }
    QSize sizeHint() const override;

signals:
    void clicked();
    void hoverEntered();
    void hoverExited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppIcon m_icon;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace quorvel::app
