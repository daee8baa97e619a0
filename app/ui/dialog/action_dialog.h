#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace quorvel::app {

class QuorvelDialog;

// A dialog whose main button does its work before the dialog closes: the plain button closes it at once; the main
// (filled) button runs `work`, which answers whether the dialog closes now (false keeps it open, for instance after a
// refused input). A run that ends with an exception keeps the dialog open and goes to the log of uncaught errors.
// One run at a time. The dialog is open when returned and deletes itself when closed; `content` is taken over.
QuorvelDialog *openActionDialog(QWidget *context, const QString &objectName, const QString &title, QWidget *content,
                                const QString &cancelText, const QString &actionText,
                                std::function<QCoro::Task<bool>()> work);

} // namespace quorvel::app
