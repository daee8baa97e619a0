#pragma once

#include "app/data/storage/storage_health_result.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::app {

class QuorvelDialog;
class StorageHealthService;

// The gate that screens pass before they write into the orders folder: true when the catalog folder is writable
// (a probe result up to 60 seconds old counts). Otherwise explains the problem in the storage dialog over `context`,
// waits until it is closed and answers false; when `context` has gone away meanwhile, answers false without a dialog.
QCoro::Task<bool> ensureStorageReadyOrDialog(StorageHealthService &health, QWidget *context);

// Shows the dialog of the result's state (its title, its description and one "Close" button) over `context`;
// completes when it has been closed. A click beside it closes it too.
QCoro::Task<> showStorageIssueDialog(QWidget *context, StorageHealthResult result);

// The dialog of that state, not yet shown; closes (and deletes) itself on "Close".
QuorvelDialog *buildStorageIssueDialog(QWidget *context, const StorageHealthResult &result);

} // namespace quorvel::app
