#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace quorvel::app {

// The small bar that floats over the bottom of the orders list: a round handle, and beside it the part that slides
// out from behind it when the handle is tapped: the sum of the displayed orders, their number and the date range,
// the "PDF" button, and the lock that opens the bulk status dialog. It starts collapsed with every screen. While
// the window is lower than 200 px it is not shown at all; an expanded bar comes back expanded.
class OrdersBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleSize = 36;
    static constexpr int kGap = 10;
    static constexpr int kAnimationMs = 250;
    static constexpr int kMinimumWindowHeight = 200;

    explicit OrdersBottomBar(QWidget *parent = nullptr);

    // The icons of the round buttons: the primary colour's tone that stands out from their fill, also when hovered.
    static QColor iconColor();

    // The figures shown: the running total (shown rounded), the number of orders and the date-range text.
    void setSummary(double total, int count, const QString &rangeText);
    // The width the bar may take at most; the date range is cut to fit.
    void setAvailableWidth(int width);
    // Whether the window is tall enough to show the bar.
    void setWindowHeight(int height);

    bool isExpanded() const { return m_expanded; }
    double animationValue() const { return m_value; }
    void toggle();

    QString totalText() const;
    QString countText() const;
    QString rangeText() const { return m_rangeText; }

signals:
    void pdfRequested();
    void manageRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void runTo(double target);
    int figuresWidth() const;
    void fitFigures();
    void relayout();
    int contentWidth() const;

    bool m_expanded = false;
    bool m_tallEnough = true;
    double m_value = 0.0;
    int m_availableWidth = 400;
    QString m_rangeText;
    QToolButton *m_handle;
    QWidget *m_clip;
    QWidget *m_content;
    QWidget *m_pill;
    QLabel *m_total;
    QLabel *m_count;
    QLabel *m_range;
    QToolButton *m_pdf;
    QToolButton *m_manage;
    QVariantAnimation *m_animation;
};

} // namespace quorvel::app
