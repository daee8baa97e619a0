#include "app/orders/command_center/command_center_order_card.h"

#include "app/core/stored_date_time.h"
#include "app/core/unicode_text.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/card/acceptance_status_widget.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/command_center/command_center_style.h"
#include "app/orders/folders/order_flags.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"
#include "engine/widgets/swipe_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::app {

namespace o = order_columns;

namespace {
constexpr QRgb kAcceptedAction = 0xFF1E598A;
constexpr QRgb kSendAction = 0xFF677A8A;
constexpr int kPadlockSize = 13;

} // namespace

CommandCenterOrderCard::CommandCenterOrderCard(engine::Row row, const DateFormatPreferences &dates, Actions actions,
                                               QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_dates(dates), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("command-order-") + m_row.value(o::kId).toString());
    setCursor(Qt::PointingHandCursor);
    build();
}

QString CommandCenterOrderCard::clientText() const
{
    return m_client->text();
}

QString CommandCenterOrderCard::deadlineText() const
{
    return m_deadline ? m_deadline->text() : QString();
}

QString CommandCenterOrderCard::numberText() const
{
    return m_number->text();
}

bool CommandCenterOrderCard::showsBadge() const
{
    return findChild<AcceptanceStatusWidget *>() != nullptr;
}

QColor CommandCenterOrderCard::barColor() const
{
    return CommandCenterState::determineBarColor(m_row, AppColors::primaryMarkOn(AppColors::orderCard()));
}

QLabel *CommandCenterOrderCard::clampedLabel(int lines, const QFont &font, const QColor &color)
{
    auto *label = new ClampedLabel(lines, this);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}

void CommandCenterOrderCard::build()
{
    const S s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kBarWidth + 12, 8, 10, 8);
    column->setSpacing(3);

    // The client's name keeps to one line of the card and the number with the description to two, each cut with "…"
    // and whole in its tool tip, so a long name never widens the pane.
    const QVariant client = m_row.value(QStringLiteral("klient_nazwa"));
    m_client = clampedLabel(1, AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Bold), AppColors::textOnDark());
    m_client->setText(client.isNull() ? s.command_center_unknown_client() : client.toString());
    m_client->setObjectName(QStringLiteral("commandClient"));

    if (order_flags::holdsValue(m_row, o::kDeadline)) {
        const QString stored = m_row.value(o::kDeadline).toString();
        const std::optional<StoredDateTime> when = StoredDateTime::parse(stored);
        const QString shown = when ? m_dates.format(when->instant(), DatePatternStyle::dateTime) : stored;
        m_deadline = textLabel(s.command_centerorderdeadline(shown.isEmpty() ? stored : shown), this,
                               AppFonts::dmSans(11), AppColors::textOnDark());
        m_deadline->setObjectName(QStringLiteral("commandDeadline"));
    }

    const bool sent = order_flags::isOne(m_row, o::kToAccept);
    QWidget *mark = nullptr;
    if (sent) {
        const QVariant date = m_row.value(o::kToAcceptDate);
        mark = new AcceptanceStatusWidget(date.isNull() ? std::nullopt : std::optional<QString>(date.toString()),
                                          m_row.value(o::kToAccept).toInt(), true, this, &m_dates);
    } else {
        auto *padlock = new PlainLabel(this);
        padlock->setPixmap(AppIcons::pixmap(AppIcon::LockOpen, AppColors::primaryMarkOn(AppColors::orderCard()),
                                            kPadlockSize, devicePixelRatioF()));
        padlock->setFixedSize(kPadlockSize, kPadlockSize);
        mark = padlock;
    }
    mark->setObjectName(QStringLiteral("commandStatus"));

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(m_client, 1);
    if (m_deadline && sent) {
        // Two rows: the client with the badge, the deadline below at the right.
        top->addWidget(mark, 0, Qt::AlignVCenter);
        column->addLayout(top);
        column->addWidget(m_deadline, 0, Qt::AlignRight);
    } else {
        if (m_deadline)
            top->addWidget(m_deadline, 0, Qt::AlignVCenter);
        top->addWidget(mark, 0, Qt::AlignVCenter);
        column->addLayout(top);
    }

    // The description is the user's: isolated inside the program's "No: 12, …".
    const QString description = order_flags::holdsValue(m_row, o::kDescription)
                                    ? UnicodeText::shownIsolated(m_row.value(o::kDescription).toString())
                                    : s.command_center_no_description();
    const QString numberLine = order_flags::holdsValue(m_row, o::kNumber)
                                   ? s.command_centerordernumber(m_row.value(o::kNumber).toString(), description)
                                   : s.command_centerorderno_description();
    m_number = clampedLabel(2, AppFonts::dmSans(11), AppColors::mutedTextOnDark());
    m_number->setText(numberLine);
    m_number->setObjectName(QStringLiteral("commandNumber"));
    column->addWidget(m_number);
}

engine::SwipeActions *CommandCenterOrderCard::wrapInSwipeActions()
{
    if (m_swipe)
        return m_swipe;
    m_swipe = new engine::SwipeActions(this);
    m_swipe->setObjectName(QStringLiteral("commandSwipe"));
    const S s = S::current();
    const auto iconOf = [this](AppIcon shape) {
        return QIcon(AppIcons::pixmap(shape, AppColors::textOnPrimary(), 22, devicePixelRatioF()));
    };
    const engine::Row row = m_row;
    m_swipe->setStartActions(
        {{QStringLiteral("filesAction"), iconOf(AppIcon::FolderOpen), AppColors::primary(), QString(),
          [this, row] {
              if (m_actions.openFiles)
                  m_actions.openFiles(row);
          }}},
        kActionShare);
    const bool sent = order_flags::isOne(m_row, o::kToAccept);
    m_swipe->setEndActions(
        {{QStringLiteral("acceptanceAction"), iconOf(sent ? AppIcon::CheckCircle : AppIcon::CheckCircleOutline),
          QColor::fromRgba(sent ? kAcceptedAction : kSendAction), sent ? s.status_accepted() : s.status_accept(),
          [this, row] {
              if (m_actions.toggleAcceptance)
                  m_actions.toggleAcceptance(row);
          }}},
        kActionShare);
    m_swipe->setSlidingEnabled(!order_flags::isOne(m_row, o::kIsFinish));
    return m_swipe;
}

void CommandCenterOrderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CommandCenterStyle::paintPane(painter, rect());
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    painter.drawRoundedRect(QRectF(area.left() + 4, area.top() + 6, kBarWidth, area.height() - 12), 1.5, 1.5);
}

void CommandCenterOrderCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_actions.open)
        m_actions.open(m_row);
}

} // namespace quorvel::app
