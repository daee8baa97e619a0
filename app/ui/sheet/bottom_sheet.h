#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel::app {

class SheetSlide;

// One page shown over the main screen: a white panel with rounded top corners that slides up from
// the bottom edge of its host and covers the given share of its height. It slides away when it is
// dismissed (by the host's back arrow, a drag down or the page itself) and tells so once with
// closed(), then deletes itself with its page.
class BottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 10;
    static constexpr int kOpenMs = 250;
    static constexpr int kCloseMs = 200;
    // A drag down the sheet further than this share of its height dismisses it.
    static constexpr double kDismissShare = 0.3;

    BottomSheet(QWidget *page, QWidget *host, double heightFactor);

    QWidget *page() const { return m_page; }
    // The panel's colour; white unless set.
    void setFill(const QColor &fill);
    bool isDismissing() const { return m_dismissing; }
    // Slides the sheet away; closed() follows when it is gone.
    void dismiss();
    // At once, without the slide: for a sheet that another one replaces.
    void dismissNow();
    // The sheet a widget sits on, or null.
    static BottomSheet *of(QWidget *widget);
    // The open (not dismissing) sheet over a host, or null.
    static BottomSheet *openOn(QWidget *host);

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect restingRect() const;
    void slideTo(int top, int durationMs, bool finishClose);
    void finishClose();
    // Marks the sheet's ground as light or dark (the property "lightGround").
    void markGround();

    QWidget *m_host;
    QWidget *m_page;
    double m_heightFactor;
    SheetSlide *m_slide = nullptr;
    bool m_dismissing = false;
    bool m_closed = false;
    std::optional<int> m_dragStartY;
    std::optional<QColor> m_fill;
};

} // namespace quorvel::app
