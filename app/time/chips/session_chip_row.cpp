#include "app/time/chips/session_chip_row.h"

#include "app/core/detached_task.h"
#include "app/data/db/date_format_preferences.h"
#include "app/time/chips/chip_display.h"
#include "app/time/chips/session_chip.h"
#include "app/time/chips/session_chip_actions.h"
#include "app/time/timer_service.h"

#include <algorithm>

namespace quorvel::app {

namespace {

QString formatDate(const QDateTime &dateTime)
{
    return DateFormatPreferences::instance().format(dateTime, DatePatternStyle::date);
}

} // namespace

SessionChipRow::SessionChipRow(ChipList &chips, TimerService &timer, engine::Rows sessions, QString sessionType,
                               qint64 orderId, ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged,
                               QWidget *parent)
    : QWidget(parent), m_chips(chips), m_timer(timer), m_sessions(std::move(sessions)), m_type(std::move(sessionType)),
      m_orderId(orderId), m_onUpdated(std::move(onUpdated)), m_onChanged(std::move(onChanged))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_timer, &TimerService::changed, this, &SessionChipRow::redraw);
    rebuild();
}

void SessionChipRow::setSessions(engine::Rows sessions)
{
    m_sessions = std::move(sessions);
    rebuild();
}

void SessionChipRow::rebuild()
{
    qDeleteAll(m_chipWidgets);
    m_chipWidgets.clear();
    for (int index = 0; index < m_sessions.size(); ++index) {
        auto *chip = new SessionChip(this);
        chip->setObjectName(QStringLiteral("sessionChip"));
        connect(chip, &SessionChip::tapped, this, [this, index] { runDetached(tap(index)); });
        connect(chip, &SessionChip::longPressed, this, [this, index] { runDetached(showActions(index)); });
        chip->show();
        m_chipWidgets.append(chip);
    }
    redraw();
}

void SessionChipRow::redraw()
{
    for (int index = 0; index < m_chipWidgets.size(); ++index) {
        const engine::Row &row = m_sessions.at(index);
        const qint64 sessionId = row.value(QStringLiteral("id")).toLongLong();
        if (m_timer.isSessionActive(sessionId, m_type)) {
            // The bound chip's callbacks are the ones its time is written with.
            ChipList::ActiveSessionBinding binding;
            binding.sessionId = sessionId;
            binding.type = m_type;
            binding.orderId = m_orderId;
            binding.onUpdated = m_onUpdated;
            binding.onChanged = m_onChanged;
            m_chips.setActiveSessionBinding(std::move(binding));
        }
        m_chipWidgets.at(index)->setDisplay(chip_rules::chipDisplay(row, m_type, m_timer, m_chips, formatDate));
    }
    place(width(), true);
    updateGeometry();
}

ChipTarget SessionChipRow::targetOf(int index) const
{
    ChipTarget target;
    target.row = m_sessions.at(index);
    target.type = m_type;
    target.orderId = m_orderId;
    target.onUpdated = m_onUpdated;
    target.onChanged = m_onChanged;
    return target;
}

QCoro::Task<> SessionChipRow::tap(int index)
{
    if (index < 0 || index >= m_sessions.size())
        return finishedTask();
    return SessionChipActions::handleSessionTap(m_chips, m_timer, targetOf(index));
}

QCoro::Task<> SessionChipRow::showActions(int index)
{
    if (index < 0 || index >= m_sessions.size())
        return finishedTask();
    return SessionChipActions::showSessionActionsDialog(this, m_chips, m_timer, targetOf(index));
}

int SessionChipRow::place(int width, bool move) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (SessionChip *chip : m_chipWidgets) {
        QSize size = chip->sizeHint();
        if (width > 0)
            size.setWidth(std::min(size.width(), width));
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight;
            lineHeight = 0;
        }
        if (move)
            chip->setGeometry(QRect(QPoint(x, y + kVerticalMargin), size));
        x += size.width() + kSpacing;
        lineHeight = std::max(lineHeight, size.height() + 2 * kVerticalMargin);
    }
    return y + lineHeight;
}

int SessionChipRow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize SessionChipRow::sizeHint() const
{
    int widest = 0;
    for (SessionChip *chip : m_chipWidgets)
        widest = std::max(widest, chip->sizeHint().width());
    const int w = std::max(widest, width());
    return QSize(widest, place(w, false));
}

QSize SessionChipRow::minimumSizeHint() const
{
    return QSize(0, heightForWidth(width()));
}

void SessionChipRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace quorvel::app
