#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace quorvel::app {

// One indicator of the dashboard views: a pill 7 px high, wide and brighter while its view is shown;
// its width follows a change in 150 ms. A click runs onTap.
class ViewDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 7;
    static constexpr int kActiveWidth = 18;
    static constexpr int kInactiveWidth = 10;
    static constexpr int kResizeMs = 150;

    explicit ViewDot(std::function<void()> onTap, QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_active = false;
    QVariantAnimation *m_resize;
};

} // namespace quorvel::app
