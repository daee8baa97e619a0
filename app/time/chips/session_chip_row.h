#pragma once

#include "app/time/chip_list.h"
#include "engine/db/row.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

struct ChipTarget;
class SessionChip;
class TimerService;

// The chips of one order's sessions of one type ("work" or "correction"), in the rows' order, wrapping 8 px apart.
// It redraws on every change of the timer. A tap binds the chip's session to the timer or pauses and resumes it;
// a long press (or a right click) opens the chip's actions: edit, reset start time, delete.
class SessionChipRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr int kVerticalMargin = 6;

    SessionChipRow(ChipList &chips, TimerService &timer, engine::Rows sessions, QString sessionType, qint64 orderId,
                   ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged, QWidget *parent = nullptr);

    // The order's sessions as last loaded; the chips are built again for them.
    void setSessions(engine::Rows sessions);
    const engine::Rows &sessions() const { return m_sessions; }
    const QString &sessionType() const { return m_type; }
    QList<SessionChip *> chips() const { return m_chipWidgets; }

    // What a tap and a long press of the chip at `index` do; the chips start them without waiting.
    QCoro::Task<> tap(int index);
    QCoro::Task<> showActions(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the chip at index stands for, with the row's callbacks.
    ChipTarget targetOf(int index) const;
    void rebuild();
    void redraw();
    // Places the chips for a width; returns the height they take.
    int place(int width, bool move) const;

    ChipList &m_chips;
    TimerService &m_timer;
    engine::Rows m_sessions;
    QString m_type;
    qint64 m_orderId;
    ChipList::UpdatedCallback m_onUpdated;
    ChipList::ChangedCallback m_onChanged;
    QList<SessionChip *> m_chipWidgets;
};

} // namespace quorvel::app
