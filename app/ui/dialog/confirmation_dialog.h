#pragma once

#include <QFuture>
#include <QString>

class QWidget;

namespace quorvel::app {

// A question with two answers over `context`: true when the user confirms, false when they cancel or close it.
// The dialog takes `content` and goes when answered.
QFuture<bool> askForConfirmation(QWidget *context, const QString &objectName, const QString &title, QWidget *content,
                                 const QString &cancelText, const QString &confirmText);
// The same with a plain question as its content. Unless `barrierDismissible`, a click beside it or Escape leaves it
// open.
QFuture<bool> askForConfirmation(QWidget *context, const QString &objectName, const QString &title,
                                 const QString &question, const QString &cancelText, const QString &confirmText,
                                 bool barrierDismissible = true);

} // namespace quorvel::app
