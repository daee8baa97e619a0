#pragma once

#include "app/statements/pdf/statement_columns.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// What the user chose for one statement: the columns to print, where the file goes, and whether the orders count as
// settled once it is written.
struct ColumnSelectionResult {
    ColumnVisibility columnVisibility;
    bool saveToClientDocs = true;
    bool markIncludedInStatement = true;
};

// The "Select columns" dialog of the statement: a tick per column (those chosen last time, all at first) and the two
// switches as they were last saved (both on at first). Save stores the choices and answers them; Cancel or a click
// beside the dialog answers none and stores nothing.
QCoro::Task<std::optional<ColumnSelectionResult>> showColumnSelectionDialog(QWidget *context,
                                                                            engine::Preferences &preferences);

// The preference keys of the remembered choices.
namespace column_selection_keys {
inline const QString kSaveToDocs = QStringLiteral("pdf_save_to_docs");
inline const QString kMarkIncluded = QStringLiteral("pdf_mark_included_in_statement");
inline const QString kColumnVisibility = QStringLiteral("pdf_column_visibility");
} // namespace column_selection_keys

} // namespace quorvel::app
