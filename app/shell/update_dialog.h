#pragma once

#include "app/platform/update_info.h"

#include <QFuture>

#include <functional>

class QWidget;

namespace quorvel::app {

// What the user chose in the update dialog.
enum class UpdateChoice { later, neverRemind, download };

// The update dialog over `context`'s window: "Quorvel <version> is available", the invitation to download and the
// release notes when they are not blank, with Later, Don't remind me and Download. A click beside it does not close
// it. Don't remind me asks `confirmHide` first and stays open when that answers no. The answer comes when it closes;
// a dialog that goes without a choice (with its window) answers later.
QFuture<UpdateChoice> showUpdateDialog(QWidget *context, const UpdateInfo &info,
                                       std::function<QFuture<bool>()> confirmHide);

} // namespace quorvel::app
