#pragma once

#include "app/time/chip_list.h"
#include "engine/db/row.h"

#include <QFuture>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::app {

class SessionStore;

// The dialogs that edit and add an order's sessions, and the operations behind their buttons. Each dialog lays
// itself over the window of `context`; its future settles when it closes: true when it saved or added (after the
// writes and callbacks), false when cancelled or dismissed.
namespace session_dialogs {

// Gives the path of the order's revision folder, or an empty text when it could not be made.
using PrepareFolder = std::function<QCoro::Task<QString>()>;

QFuture<bool> showEditWorkSessionDialog(QWidget *context, SessionStore &sessions, engine::Row row, qint64 orderId,
                                        ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged);
QFuture<bool> showEditCorrectionDialog(QWidget *context, SessionStore &sessions, engine::Row row, qint64 orderId,
                                       ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged);

// Closes at once on Add; the session is added after that (the future settles when the dialog closes).
QFuture<bool> showAddWorkSessionDialog(QWidget *context, SessionStore &sessions, qint64 orderId,
                                       ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged);
// The fixed price and the hourly rate exclude each other. Add waits for the folder; without one the dialog stays
// open. Then the revision is added with its info file and the dialog closes.
QFuture<bool> showAddCorrectionDialog(QWidget *context, SessionStore &sessions, qint64 orderId,
                                      ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged,
                                      PrepareFolder prepareFolder);

// Adds a work session dated now; then awaits onChanged and calls onUpdated. Failures are logged, never thrown; answers
// why nothing was stored, in the interface's language, or an empty text when the session was added.
QCoro::Task<QString> addWorkSession(SessionStore &sessions, qint64 orderId, QString description,
                                    std::optional<double> rate, std::optional<int> plannedMinutes,
                                    ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged);
// Adds a revision dated now (fixed-price when a fixed price is given, else hourly); awaits onChanged, writes the
// info file into the folder when one is given, then calls onUpdated. Failures are logged, never thrown; answers why
// nothing was stored, as addWorkSession does.
QCoro::Task<QString> addCorrection(SessionStore &sessions, qint64 orderId, QString description,
                                   std::optional<double> rate, std::optional<double> fixedPrice,
                                   ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged,
                                   std::optional<QString> folder);

// The three lines of a revision's info file in the current language, each ended by a line feed.
QString correctionInfoText(const QString &description, std::optional<double> fixedPrice, std::optional<double> rate);
// Replaces "info.txt" in the folder with those lines; false (and a console line) when it cannot.
bool writeCorrectionInfoFile(const QString &folder, const QString &description, std::optional<double> fixedPrice,
                             std::optional<double> rate);

} // namespace session_dialogs

} // namespace quorvel::app
