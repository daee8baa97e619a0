#include "app/orders/statement_export/statement_export_flow.h"

#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/statement_export/export_progress_dialog.h"
#include "app/statements/pdf/statement_export.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/real_notifier.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace quorvel::app {

namespace o = order_columns;

namespace {
std::function<void(double)> progressInto(QPointer<RealNotifier> progress)
{
    return [progress](double value) {
        if (progress)
            progress->setValue(std::clamp(value, 0.0, 1.0));
    };
}
// The program's statement on this database and preferences.
StatementExportFlow::Exporter programExporter(DatabaseHelper &database, engine::Preferences &preferences)
{
    DatabaseHelper *db = &database;
    engine::Preferences *prefs = &preferences;
    return [db, prefs](engine::Rows orders, QWidget *context, ColumnVisibility columns, bool mark,
                       std::function<void(double)> onProgress, bool toDocs) {
        return exportPDFBasedOnLanguage(*db, *prefs, std::move(orders), context, std::move(columns), mark,
                                        std::move(onProgress), toDocs);
    };
}

} // namespace

StatementExportFlow::StatementExportFlow(OrdersCardScreenState &state, DatabaseHelper &database,
                                         engine::Preferences &preferences, Exporter exporter, QObject *parent)
    : QObject(parent), m_state(state), m_preferences(preferences),
      m_exporter(exporter ? std::move(exporter) : programExporter(database, preferences))
{
}

QCoro::Task<> StatementExportFlow::exportDisplayedOrders(QWidget *context)
{
    QPointer<StatementExportFlow> self(this);
    QPointer<QWidget> where(context);
    const std::optional<ColumnSelectionResult> choice = co_await showColumnSelectionDialog(context, m_preferences);
    if (choice && self && where)
        co_await exportWithProgress(where, *choice);
}

QCoro::Task<> StatementExportFlow::exportWithProgress(QWidget *context, ColumnSelectionResult choice)
{
    QPointer<StatementExportFlow> self(this);
    QPointer<QWidget> where(context);
    QPointer<QWidget> window(context->window());
    auto progress = new RealNotifier(this);
    QPointer<RealNotifier> holder(progress);
    QPointer<ExportProgressDialog> dialog(new ExportProgressDialog(*progress, context));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The orders whose flags the statement marks: those displayed as it begins.
    const QList<qint64> displayedIds = m_state.displayedOrders().ids();
    const std::function<void(double)> onProgress = progressInto(holder);
    QString failure;
    try {
        // The displayed orders as the statement reads them, each with its current total.
        const engine::Rows rows = co_await m_state.displayedRows();
        bool written = false;
        if (self && where)
            written = co_await m_exporter(rows, where, choice.columnVisibility, choice.markIncludedInStatement,
                                          onProgress, choice.saveToClientDocs);
        if (written && choice.markIncludedInStatement && self)
            co_await refreshStatementInclusionFlags(displayedIds);
        if (holder)
            holder->setValue(1.0);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (dialog)
        dialog->accept();
    if (holder)
        holder->deleteLater();
    if (failure.isNull())
        co_return;
    qWarning().noquote() << "PDF export failed:" << failure;
    if (window) {
        const S s = S::current();
        showCustomTopSnackBar(window, s.pdf_generation_error_message(), s.pdf_generation_error_title(),
                              SnackBarType::error);
    }
}

QCoro::Task<> StatementExportFlow::refreshStatementInclusionFlags(QList<qint64> orderIds)
{
    if (orderIds.isEmpty())
        co_return;
    if (m_state.onlyNotInStatement()) {
        co_await m_state.filterOrders();
        co_return;
    }
    m_state.synchronizeOrdersField(orderIds, o::kIncludedInStatement, 1);
}

} // namespace quorvel::app
