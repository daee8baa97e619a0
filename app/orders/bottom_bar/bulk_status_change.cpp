#include "app/orders/bottom_bar/bulk_status_change.h"

#include "app/core/detached_task.h"
#include "app/data/stores/order_store.h"
#include "app/l10n/s.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/clock.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace rules = orders_screen_rules;

BulkStatusChange::BulkStatusChange(OrdersCardScreenState &state, OrderStore &orders, QObject *parent)
    : QObject(parent), m_state(state), m_orders(orders)
{
}

bool BulkStatusChange::hasSelectedClient() const
{
    return m_state.selectedClientId().has_value();
}

QString BulkStatusChange::periodLabel(Period period)
{
    const S s = S::current();
    switch (period) {
    case Period::currentMonth:
        return s.bulk_current_month();
    case Period::previousMonth:
        return s.bulk_previous_month();
    case Period::all:
        break;
    }
    return s.bulk_all_orders();
}

QCoro::Task<> BulkStatusChange::bulkUpdateOrderStatus(QWidget *context, Period period, bool close)
{
    const std::optional<qint64> clientId = m_state.selectedClientId();
    if (!clientId)
        co_return;
    QPointer<QWidget> window(context ? context->window() : nullptr);
    QPointer<BulkStatusChange> self(this);
    const std::pair<QString, QString> bounds = rules::bulkPeriodBounds(period, engine::Clock::instance().now());
    QString failure;
    int count = 0;
    try {
        count = co_await m_orders.bulkUpdateOrderStatus(*clientId, bounds.first, bounds.second, close);
        if (self)
            co_await m_state.loadOrders();
        if (self)
            co_await m_state.filterOrders();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!window)
        co_return;
    const S s = S::current();
    if (!failure.isNull()) {
        showCustomTopSnackBar(window, s.bulk_error_message(failure), s.bulk_error_title(), SnackBarType::error);
        co_return;
    }
    showCustomTopSnackBar(window,
                          s.bulk_operation_message(periodLabel(period), QString::number(count),
                                                   close ? s.bulk_action_closed() : s.bulk_action_opened()),
                          s.bulk_operation_completed(), SnackBarType::success);
}

namespace {
QLabel *sectionHeading(const QString &text, const QColor &color)
{
    auto *label = new PlainLabel(text);
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold));
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}

QPushButton *simpleActionButton(const QString &label, const QString &name, std::function<void()> action)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 4px; border: none; "
                                         "background: transparent; color: %1; }"
                                         "QPushButton:hover { background: rgba(255, 255, 255, 20); }")
                              .arg(AppColors::css(AppColors::textOnDark())));
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}
} // namespace

void showBulkStatusModal(QWidget *context, BulkStatusChange &change)
{
    const S s = S::current();
    if (!change.hasSelectedClient()) {
        showCustomTopSnackBar(context, s.bulk_no_client_message(), s.bulk_no_client_title(), SnackBarType::info);
        return;
    }
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("bulkStatusDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.bulk_status_title());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<QuorvelDialog> guard(dialog);
    QPointer<BulkStatusChange> alive(&change);
    QPointer<QWidget> where(context);
    using Period = BulkStatusChange::Period;
    for (const bool close : {true, false}) {
        if (!close)
            column->addSpacing(12);
        column->addWidget(
            close ? sectionHeading(s.bulk_close_section(), AppColors::errorRed())
                  : sectionHeading(s.bulk_open_section(), AppColors::primaryTextOn(AppColors::dialogBackground())));
        for (const Period period : {Period::currentMonth, Period::previousMonth, Period::all}) {
            const QString name = (close ? QStringLiteral("close_") : QStringLiteral("open_")) +
                                 orders_screen_rules::bulkPeriodCode(period);
            column->addWidget(
                simpleActionButton(BulkStatusChange::periodLabel(period), name, [guard, alive, where, period, close] {
                    if (guard)
                        guard->accept();
                    if (alive)
                        runDetached(alive->bulkUpdateOrderStatus(where, period, close));
                }));
        }
    }
    dialog->setContent(content);
    dialog->setActions({new QuorvelDialogAction(s.cancel(), [guard] {
        if (guard)
            guard->reject();
    })});
    dialog->open();
}

} // namespace quorvel::app
