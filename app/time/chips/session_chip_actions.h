#pragma once

#include "app/time/chip_list.h"
#include "engine/db/row.h"

#include <QFuture>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace quorvel::app {

class TimerService;

// The chip a tap or an action concerns: its row and session type, its order and the order card's callbacks.
struct ChipTarget {
    engine::Row row;
    QString type;
    qint64 orderId = 0;
    ChipList::UpdatedCallback onUpdated;
    ChipList::ChangedCallback onChanged;

    qint64 sessionId() const;
    bool isFixedRevision() const;
};

// What a tap and the actions dialog of a chip do to the timer and to the session's row.
class SessionChipActions {
public:
    enum class ChipAction { edit, deleteSession, resetStartTime };

    // A fixed revision ignores the tap; the running chip pauses, the paused one resumes; any other chip completes the
    // bound session (its unsaved seconds written) and is bound in its place, from its stored time. A chip never
    // started gets its start written into its row.
    static QCoro::Task<> handleSessionTap(ChipList &chips, TimerService &timer, ChipTarget target);
    // The actions dialog (edit, reset start time, delete) and the chosen action.
    static QCoro::Task<> showSessionActionsDialog(QWidget *context, ChipList &chips, TimerService &timer,
                                                  ChipTarget target);
    // Settles with the chosen action, or none for Cancel or a dismissal. A fixed revision has no reset.
    static QFuture<std::optional<ChipAction>> askChipAction(QWidget *context, bool fixedRevision);
    // Settles with true for Delete; Cancel and a dismissal are false.
    static QFuture<bool> showDeleteConfirmation(QWidget *context, const QString &question);

    // Deletes the session. A running one is stopped and unbound first and its unsaved seconds are dropped; the
    // store takes the session's counted price off the order's total. Then awaits onChanged and calls onUpdated.
    static QCoro::Task<> deleteSession(ChipList &chips, TimerService &timer, ChipTarget target);
    // Makes now the session's start (the timer's too when it is bound); its time stays. Then onUpdated.
    static QCoro::Task<> resetStartTime(ChipList &chips, TimerService &timer, ChipTarget target);
};

} // namespace quorvel::app
