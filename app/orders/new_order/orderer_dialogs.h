#pragma once

#include <QFuture>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace quorvel::app {

// Asks whether to delete the orderer `name`; settles with true for "Delete", false for "Cancel" or a dismissal.
QFuture<bool> askDeleteOrderer(QWidget *context, const QString &name);

// Asks for a new orderer's name; settles with the typed text, or none when dismissed. A blank name keeps the dialog
// open and shows an error notice.
QFuture<std::optional<QString>> askNewOrderer(QWidget *context);

// Tells the user that a new orderer was not stored, in the interface language: that the database's drive is full
// when that is the cause. The error's own text goes to the error log.
void showOrdererNotSaved(QWidget *context, const std::exception &error);

} // namespace quorvel::app
