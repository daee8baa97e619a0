#pragma once

#include "app/orders/statement_export/column_selection_dialog.h"
#include "app/statements/pdf/statement_columns.h"
#include "engine/db/row.h"

#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class DatabaseHelper;
class OrdersCardScreenState;

// The orders screen's statement: the column dialog, then the statement of the displayed orders with the progress
// dialog shown while it is written, and the settled badges of the exported orders once a file was written with
// "Mark as settled" on.
class StatementExportFlow : public QObject {
    Q_OBJECT
public:
    // What writes a statement: the orders, the context, the columns, mark as settled, the progress callback, save into
    // _Docs; true exactly when a file was written. By default exportPDFBasedOnLanguage.
    using Exporter = std::function<QCoro::Task<bool>(engine::Rows, QWidget *, ColumnVisibility, bool,
                                                     std::function<void(double)>, bool)>;

    // Without an exporter, exportPDFBasedOnLanguage on the database and preferences.
    StatementExportFlow(OrdersCardScreenState &state, DatabaseHelper &database, engine::Preferences &preferences,
                        Exporter exporter = {}, QObject *parent = nullptr);

    // The bottom bar's "PDF": the dialog, and the export when it answers.
    QCoro::Task<> exportDisplayedOrders(QWidget *context);
    // Writes the statement of the orders displayed now; reports its own errors over `context`'s window.
    QCoro::Task<> exportWithProgress(QWidget *context, ColumnSelectionResult choice);
    // The orders just marked as settled: gone from a list of unsettled orders only, else their badges show.
    QCoro::Task<> refreshStatementInclusionFlags(QList<qint64> orderIds);

private:
    OrdersCardScreenState &m_state;
    engine::Preferences &m_preferences;
    Exporter m_exporter;
};

} // namespace quorvel::app
