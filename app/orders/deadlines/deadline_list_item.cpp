#include "app/orders/deadlines/deadline_list_item.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/deadline_list_rules.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "engine/time/clock.h"

#include <QEasingCurve>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace quorvel::app {

namespace rules = deadline_list_rules;

namespace {
constexpr int kPadding = 12;
constexpr int kColumnGap = 10;

// The ease-in-out curve of the pulse: slow at both ends.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QColor lerp(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](int a, int b) { return qBound(0, qRound(a + (b - a) * t), 255); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

QFont nameFont()
{
    return AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Bold);
}
QFont descriptionFont()
{
    return AppFonts::dmSans(12);
}
QFont daysFont()
{
    return AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Bold);
}
QFont todayFont()
{
    return AppFonts::dmSans(12, QFont::Bold);
}
QFont timeFont()
{
    return AppFonts::dmSans(12);
}
} // namespace

DeadlineListItem::DeadlineListItem(DeadlineItem item, engine::Clock &clock, engine::TimerSource &timers,
                                   std::function<void(const DeadlineItem &)> onTap, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_clock(clock), m_onTap(std::move(onTap)),
      m_controller(new QVariantAnimation(this)), m_tips(new ElidedTextTips(this)),
      m_pulseColor(AppColors::deadlineRow()), m_pulseEnd(&timers)
{
    setObjectName(QStringLiteral("deadlineRow"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Forward to 1 and back, over and over, until the pulse ends.
    m_controller->setDuration(int(2 * kPulseHalfCycle.count()));
    m_controller->setStartValue(0.0);
    m_controller->setKeyValueAt(0.5, 1.0);
    m_controller->setEndValue(0.0);
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pulse = easeInOut().valueForProgress(value.toDouble());
        update();
    });
    maybeStartPulse();
}

DeadlineListItem::~DeadlineListItem() = default;

void DeadlineListItem::setItem(const DeadlineItem &item)
{
    m_item = item;
    update();
}

void DeadlineListItem::refresh()
{
    maybeStartPulse();
    update();
}

int DeadlineListItem::daysRemaining() const
{
    return m_item.daysRemaining(m_clock.now());
}

QString DeadlineListItem::descriptionText() const
{
    return UnicodeText::onOneLine(m_item.description);
}

QString DeadlineListItem::shownDescriptionText() const
{
    // Cut with "…" and isolated as every name a widget draws (ElidedTextTips).
    return ElidedTextTips::fitLines(descriptionText(), descriptionFont(), leftColumnWidth(), 1, this).lines.value(0);
}

int DeadlineListItem::rightColumnWidth() const
{
    if (daysRemaining() == 0)
        return qMax(QFontMetrics(todayFont()).horizontalAdvance(todayText()),
                    QFontMetrics(timeFont()).horizontalAdvance(timeText()));
    return QFontMetrics(daysFont()).horizontalAdvance(daysText());
}

int DeadlineListItem::leftColumnWidth() const
{
    return qMax(0, width() - 2 * kPadding - rightColumnWidth() - kColumnGap);
}

QString DeadlineListItem::daysText() const
{
    const int days = daysRemaining();
    if (days == 0)
        return QString();
    const S s = S::current();
    const QString number = days > 0 ? QStringLiteral("+") + QString::number(days) : QString::number(days);
    return number + QLatin1Char(' ') + (days == 1 || days == -1 ? s.deadline_time_day() : s.deadline_time_days());
}

QString DeadlineListItem::todayText() const
{
    return daysRemaining() == 0 ? S::current().deadline_today() : QString();
}

QString DeadlineListItem::timeText() const
{
    return daysRemaining() == 0 ? rules::formatTimeRemaining(m_item.deadline, m_clock.now()) : QString();
}

QColor DeadlineListItem::daysColor() const
{
    return daysRemaining() < 0 ? AppColors::deadlinePassed() : AppColors::deadlineAhead();
}

QColor DeadlineListItem::timeColor() const
{
    return m_clock.now() > m_item.deadline ? AppColors::deadlinePassed() : AppColors::textOnDark();
}

bool DeadlineListItem::isPulsing() const
{
    return m_controller->state() == QAbstractAnimation::Running;
}

QColor DeadlineListItem::background() const
{
    return lerp(AppColors::deadlineRow(), m_pulseColor, m_pulse);
}

QSize DeadlineListItem::sizeHint() const
{
    return QSize(240, kHeight);
}

void DeadlineListItem::maybeStartPulse()
{
    const std::optional<int> minutes = rules::minutesLeftToday(m_item, m_clock.now());
    if (!minutes || minutes == m_lastPulseMinutes)
        return;
    const rules::Pulse pulse = rules::pulseFor(*minutes);
    if (pulse == rules::Pulse::none)
        return;
    m_lastPulseMinutes = minutes;
    m_pulseColor =
        pulse == rules::Pulse::approaching ? AppColors::deadlinePulseApproaching() : AppColors::deadlinePulseImminent();
    m_controller->stop();
    m_pulse = 0;
    m_controller->start();
    m_pulseEnd.start(kPulseLength, [this] { stopPulse(); });
}

void DeadlineListItem::stopPulse()
{
    m_controller->stop();
    m_pulse = 0;
    update();
}

void DeadlineListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::deadlineRowBorder(), 1));
    painter.setBrush(background());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppMetrics::kMediumRadius,
                            AppMetrics::kMediumRadius);

    const QRect inner = rect().adjusted(kPadding, 6, -kPadding, -6);
    const bool today = daysRemaining() == 0;

    // The right column first: the left one takes what is left.
    const int rightWidth = rightColumnWidth();
    if (today) {
        const QRect column(inner.right() - rightWidth + 1, inner.top(), rightWidth, inner.height());
        const QRect top(column.left(), column.top(), column.width(), column.height() / 2);
        const QRect bottom(column.left(), top.bottom() + 1, column.width(), column.height() - top.height());
        painter.setFont(todayFont());
        painter.setPen(AppColors::deadlineAhead());
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, todayText());
        painter.setFont(timeFont());
        painter.setPen(timeColor());
        painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, timeText());
    } else {
        painter.setFont(daysFont());
        painter.setPen(daysColor());
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, daysText());
    }

    const int leftWidth = leftColumnWidth();
    const QRect nameRect(inner.left(), inner.top(), leftWidth, inner.height() / 2);
    const QRect descriptionRect(inner.left(), nameRect.bottom() + 1, leftWidth, inner.height() - nameRect.height());
    // A name or description cut short shows whole as the tool tip over it.
    m_tips->clear();
    painter.setFont(nameFont());
    painter.setPen(AppColors::textOnDark());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_tips->fitLine(clientText(), nameFont(), nameRect));
    painter.setFont(descriptionFont());
    painter.setPen(AppColors::secondaryTextOnDark());
    painter.drawText(descriptionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_tips->fitLine(descriptionText(), descriptionFont(), descriptionRect));
}

void DeadlineListItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !m_onTap)
        return;
    // The action may open a page that replaces the list: nothing of this row is used after it.
    const DeadlineItem item = m_item;
    const std::function<void(const DeadlineItem &)> tap = m_onTap;
    tap(item);
}

} // namespace quorvel::app
