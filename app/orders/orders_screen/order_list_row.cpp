#include "app/orders/orders_screen/order_list_row.h"

#include "app/data/stores/order_columns.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::app {

namespace o = order_columns;

namespace {
constexpr int kBarWidth = 4;

QLabel *label(QWidget *parent, const QString &name, const QFont &font, const QColor &color)
{
    auto *text = new QLabel(parent);
    text->setObjectName(name);
    text->setFont(font);
    text->setStyleSheet(AppStyleSheets::transparentText(color));
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    return text;
}
} // namespace

OrderListRow::OrderListRow(std::shared_ptr<OrderEntry> order, OrderViewState &viewState, QString clientName,
                           DateFormatter formatDate, QWidget *parent)
    : QWidget(parent), m_order(std::move(order)), m_viewState(viewState), m_clientName(std::move(clientName)),
      m_formatDate(std::move(formatDate))
{
    setObjectName(QStringLiteral("orderRow"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kBarWidth + 12, 8, 12, 8);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_number = label(this, QStringLiteral("orderNumber"), AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold),
                     AppColors::sheetText());
    m_client =
        label(this, QStringLiteral("orderClient"), AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    m_total = label(this, QStringLiteral("orderTotal"), AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold),
                    AppColors::sheetText());
    top->addWidget(m_number);
    top->addWidget(m_client, 1);
    top->addWidget(m_total);
    column->addLayout(top);
    m_description = label(this, QStringLiteral("orderDescription"), AppFonts::dmSans(AppFonts::kBodyPixels),
                          AppColors::sheetText());
    column->addWidget(m_description);
    m_deadline =
        label(this, QStringLiteral("orderDeadline"), AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    column->addWidget(m_deadline);
    listen();
    refresh();
}

void OrderListRow::setOrder(std::shared_ptr<OrderEntry> order)
{
    if (order == m_order)
        return;
    if (m_order && m_order->totalCost)
        disconnect(m_order->totalCost.get(), nullptr, this, nullptr);
    m_order = std::move(order);
    listen();
    refresh();
}

void OrderListRow::listen()
{
    if (m_order->totalCost)
        connect(m_order->totalCost.get(), &ChangeNotifier::changed, this, &OrderListRow::refresh, Qt::UniqueConnection);
    OrderViewState::Entry *entry = m_viewState.entry(m_order->id());
    if (!entry)
        return;
    for (ChangeNotifier *notifier :
         {static_cast<ChangeNotifier *>(entry->barColor.get()), static_cast<ChangeNotifier *>(entry->deadline.get()),
          static_cast<ChangeNotifier *>(entry->expanded.get())}) {
        if (notifier)
            connect(notifier, &ChangeNotifier::changed, this, &OrderListRow::refresh, Qt::UniqueConnection);
    }
}

QString OrderListRow::numberText() const
{
    return QStringLiteral("#") + m_order->row.value(o::kNumber).toString();
}

QString OrderListRow::deadlineText() const
{
    const OrderViewState::Entry *entry = m_viewState.entry(m_order->id());
    const std::optional<QString> deadline = entry && entry->deadline ? entry->deadline->value() : std::nullopt;
    if (!deadline)
        return QStringLiteral("—");
    const QDateTime when = QDateTime::fromString(*deadline, Qt::ISODateWithMs);
    return when.isValid() && m_formatDate ? m_formatDate(when) : *deadline;
}

QString OrderListRow::totalText() const
{
    const double total = m_order->totalCost ? m_order->totalCost->value() : 0.0;
    return QLocale::system().toString(total, 'f', 2);
}

bool OrderListRow::isExpanded() const
{
    const OrderViewState::Entry *entry = m_viewState.entry(m_order->id());
    return entry && entry->expanded && entry->expanded->value();
}

void OrderListRow::refresh()
{
    m_number->setText(numberText());
    m_client->setText(m_clientName);
    m_description->setText(m_description->fontMetrics().elidedText(
        m_order->row.value(o::kDescription).toString(), Qt::ElideRight, std::max(80, width() - kBarWidth - 28)));
    m_deadline->setText(deadlineText());
    m_total->setText(totalText());
    update();
}

void OrderListRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh(); // the description is cut to the new width
}

void OrderListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0, 3, 0, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isExpanded() ? AppColors::suggestionSelection() : AppColors::clientTileFill());
    painter.drawRoundedRect(area, 8, 8);
    const OrderViewState::Entry *entry = m_viewState.entry(m_order->id());
    painter.setBrush(entry && entry->barColor ? entry->barColor->value() : AppColors::primary());
    painter.drawRoundedRect(QRectF(area.left(), area.top(), kBarWidth, area.height()), 2, 2);
}

} // namespace quorvel::app
