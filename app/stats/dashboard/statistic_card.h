#pragma once

#include "app/orders/command_center/command_center_style.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace quorvel::app {

class AnimatedValue;

// The frame of one figure of the statistics panel: the title at the top (a tap target when it switches what the card
// shows), the value in the middle, the period at the bottom (a tap target that steps it), and optionally something
// in the top-right corner (mode dots) and the bottom-right one (rating stars).
class StatisticCard : public CommandCenterPane {
    Q_OBJECT
public:
    static constexpr int kPadding = 10;

    explicit StatisticCard(const QString &dataKey, QWidget *parent = nullptr);
    // The dashboard's small grey captions (titles, periods, tile labels): the label named and styled, returned.
    static QLabel *styleCaption(QLabel *label, const QString &name);
    QString dataKey() const { return m_dataKey; }

    void setTitle(const QString &title, bool clickable);
    void setPeriod(const QString &period);
    QLabel *titleLabel() const { return m_title; }
    QLabel *periodLabel() const { return m_period; }
    // The middle: a figure that cross-fades when its key changes.
    AnimatedValue *value() const { return m_value; }
    // Puts `widget` over the middle in place of the figure, its centre `drop` pixels below the card's centre (null:
    // the figure again). It keeps its own size.
    void setMiddle(QWidget *widget, int drop = 0);
    QWidget *middle() const { return m_middle; }
    // The corner widgets; the card owns them, and a new one replaces the old.
    void setTopRight(QWidget *widget);
    void setBottomRight(QWidget *widget);
    QWidget *topRight() const { return m_topRight; }
    QWidget *bottomRight() const { return m_bottomRight; }

signals:
    void titleTapped();
    void periodTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCorners();

    QString m_dataKey;
    bool m_titleClickable = false;
    QLabel *m_title;
    QLabel *m_period;
    AnimatedValue *m_value;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_middle;
    int m_middleDrop = 0;
    QPointer<QWidget> m_topRight;
    QPointer<QWidget> m_bottomRight;
};

} // namespace quorvel::app
