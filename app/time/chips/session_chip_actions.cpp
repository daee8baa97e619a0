#include "app/time/chips/session_chip_actions.h"

#include "app/data/stores/session_columns.h"
#include "app/data/stores/session_pricing.h"
#include "app/data/stores/session_store.h"
#include "app/l10n/s.h"
#include "app/time/chips/chip_display.h"
#include "app/time/chips/session_dialogs.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace sc = session_columns;

namespace {

// Everything below runs outside coroutine bodies: GCC 12 may destroy brace lists and lambdas that sit next to a
// co_await twice.

SessionStore::SessionKind kindOf(const QString &type)
{
    return type == ChipList::kCorrectionType ? SessionStore::SessionKind::correction : SessionStore::SessionKind::work;
}

ChipList::ActiveSessionBinding bindingOf(const ChipTarget &target)
{
    ChipList::ActiveSessionBinding binding;
    binding.sessionId = target.sessionId();
    binding.type = target.type;
    binding.orderId = target.orderId;
    binding.onUpdated = target.onUpdated;
    binding.onChanged = target.onChanged;
    return binding;
}

QString isoText(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// Writes the start of a session, ignoring a failure: the timer keeps the start it was given.
QCoro::Task<> writeStartTime(SessionStore &sessions, QString type, qint64 sessionId, QDateTime start)
{
    const QString text = isoText(start);
    const SessionStore::SessionKind kind = kindOf(type);
    try {
        co_await sessions.setSessionStartTime(kind, sessionId, text);
    } catch (const std::exception &error) {
        qWarning() << "[ChipList] writing the start of session" << sessionId << "failed:" << error.what();
    } catch (...) {
        qWarning() << "[ChipList] writing the start of session" << sessionId << "failed";
    }
}

QuorvelDialogAction *choice(const QString &label, std::function<void()> pressed)
{
    auto *button = new QuorvelDialogAction(label, std::move(pressed));
    button->setObjectName(QStringLiteral("chipAction"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

qint64 ChipTarget::sessionId() const
{
    return row.value(sc::kId).toLongLong();
}

bool ChipTarget::isFixedRevision() const
{
    return type == ChipList::kCorrectionType && row.value(sc::kPricingType).toString() == pricing_types::kFixedPrice;
}

QCoro::Task<> SessionChipActions::handleSessionTap(ChipList &chips, TimerService &timer, ChipTarget target)
{
    if (target.isFixedRevision())
        co_return;
    const qint64 sessionId = target.sessionId();
    if (timer.isSessionActive(sessionId, target.type) && timer.activeSessionId()) {
        if (timer.isRunning())
            timer.pauseChipSession();
        else
            timer.resumeChipSession();
        co_return;
    }

    co_await chips.completeActiveSession();

    const QString description = target.row.value(sc::kDescription).toString().trimmed();
    const int minutes = target.row.value(sc::kMinutes).toInt();
    const int seconds = target.row.value(sc::kSeconds).toInt();
    const int planned = target.row.value(sc::kPlannedMinutes).toInt();
    const std::optional<int> plannedMinutes =
        target.type == ChipList::kWorkType && planned >= 1 ? std::optional<int>(planned) : std::nullopt;
    const std::optional<QDateTime> stored = chip_rules::parseSessionStart(target.row.value(sc::kStartTime));
    const QDateTime start = stored ? *stored : engine::Clock::instance().now();

    chips.setActiveSessionBinding(bindingOf(target));
    timer.startChipSession(minutes, seconds, target.orderId, plannedMinutes, sessionId,
                           description.isEmpty() ? QStringLiteral("-") : description, target.type, start);
    if (!stored)
        co_await writeStartTime(chips.sessions(), target.type, sessionId, start);
}

QFuture<std::optional<SessionChipActions::ChipAction>> SessionChipActions::askChipAction(QWidget *context,
                                                                                         bool fixedRevision)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("chipActionsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.chip_actions_title());
    const DialogAnswer<std::optional<ChipAction>> settle(dialog, std::nullopt);
    QPointer<QuorvelDialog> guard(dialog);
    const auto pick = [guard, settle](ChipAction action) {
        return [guard, settle, action] {
            settle(action);
            if (guard)
                guard->accept();
        };
    };
    auto *list = new QWidget;
    auto *box = new QVBoxLayout(list);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    box->addWidget(choice(s.chip_edit_label(), pick(ChipAction::edit)));
    if (!fixedRevision)
        box->addWidget(choice(s.chip_reset_start_time_label(), pick(ChipAction::resetStartTime)));
    box->addWidget(choice(s.chip_delete_label(), pick(ChipAction::deleteSession)));
    dialog->setContent(list);
    dialog->setActions({new QuorvelDialogAction(s.anuluj(), [guard, settle] {
        settle(std::nullopt);
        if (guard)
            guard->reject();
    })});
    dialog->open();
    return settle.future();
}

QFuture<bool> SessionChipActions::showDeleteConfirmation(QWidget *context, const QString &question)
{
    const S s = S::current();
    return askForConfirmation(context, QStringLiteral("chipDeleteDialog"), s.chip_delete_label(), question, s.anuluj(),
                              s.chip_delete_label());
}

QCoro::Task<> SessionChipActions::showSessionActionsDialog(QWidget *context, ChipList &chips, TimerService &timer,
                                                           ChipTarget target)
{
    QPointer<QWidget> where(context);
    const QFuture<std::optional<ChipAction>> asked = askChipAction(context, target.isFixedRevision());
    const std::optional<ChipAction> action = co_await asked;
    if (!action || !where)
        co_return;
    const bool correction = target.type == ChipList::kCorrectionType;
    switch (*action) {
    case ChipAction::edit: {
        // The edit prices the session again from its row, so the running time is written first.
        if (timer.isSessionActive(target.sessionId(), target.type))
            co_await chips.completeActiveSession();
        if (!where)
            co_return;
        const QFuture<bool> edited =
            correction ? session_dialogs::showEditCorrectionDialog(where, chips.sessions(), target.row, target.orderId,
                                                                   target.onUpdated, target.onChanged)
                       : session_dialogs::showEditWorkSessionDialog(where, chips.sessions(), target.row, target.orderId,
                                                                    target.onUpdated, target.onChanged);
        co_await edited;
        break;
    }
    case ChipAction::deleteSession: {
        const QString question =
            correction ? S::current().chip_delete_correction_confirm() : S::current().chip_delete_work_confirm();
        const QFuture<bool> answer = showDeleteConfirmation(where, question);
        const bool confirmed = co_await answer;
        if (confirmed)
            co_await deleteSession(chips, timer, std::move(target));
        break;
    }
    case ChipAction::resetStartTime:
        co_await resetStartTime(chips, timer, std::move(target));
        break;
    }
}

QCoro::Task<> SessionChipActions::deleteSession(ChipList &chips, TimerService &timer, ChipTarget target)
{
    const qint64 sessionId = target.sessionId();
    if (timer.isSessionActive(sessionId, target.type)) {
        // The session goes away: its running seconds go with it rather than into a row about to be deleted.
        timer.stopChipSession();
        chips.clearActiveSessionBinding();
    }
    try {
        if (target.type == ChipList::kCorrectionType)
            co_await chips.sessions().deleteCorrectionSession(static_cast<int>(sessionId));
        else
            co_await chips.sessions().deleteWorkSession(static_cast<int>(sessionId));
        if (target.onChanged)
            co_await target.onChanged(target.orderId);
        if (target.onUpdated)
            target.onUpdated(target.orderId);
    } catch (const std::exception &error) {
        qWarning() << "[ChipList] deleting session" << sessionId << "failed:" << error.what();
    } catch (...) {
        qWarning() << "[ChipList] deleting session" << sessionId << "failed";
    }
}

QCoro::Task<> SessionChipActions::resetStartTime(ChipList &chips, TimerService &timer, ChipTarget target)
{
    const QDateTime now = engine::Clock::instance().now();
    const qint64 sessionId = target.sessionId();
    if (timer.isSessionActive(sessionId, target.type))
        timer.resetActiveSessionStartTime(now);
    co_await writeStartTime(chips.sessions(), target.type, sessionId, now);
    if (target.onUpdated)
        target.onUpdated(target.orderId);
}

} // namespace quorvel::app
