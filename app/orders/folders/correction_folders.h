#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace quorvel::app {

class DateFormatPreferences;
class OrderFolderAvailability;
class StorageHealthService;

// The folder each revision added on the orders screen gets: beside the order's work folder, inside the order folder,
// named after revisions in the interface language with the moment it was made ("_Revisions_05.03.2025_09-07"),
// "_1", "_2"… when made within the same minute.
class CorrectionFolders : public QObject {
    Q_OBJECT
public:
    enum class Status { success, missingDirectory, failure };
    struct Result {
        Status status = Status::failure;
        QString path;  // success; on a failure to make it, the folder that was to be made
        QString cause; // why the folder could not be made, in the interface's language; empty when unknown
    };

    CorrectionFolders(OrderFolderAvailability &folders, StorageHealthService &storage,
                      const DateFormatPreferences &dates, QObject *parent = nullptr);

    // What the add-revision dialog asks for: the new folder, or none once a notice over `context` said why.
    QCoro::Task<std::optional<QString>> ensureCorrectionFolderReady(std::shared_ptr<OrderEntry> order,
                                                                    QWidget *context);
    QCoro::Task<Result> createCorrectionFolderForOrder(std::shared_ptr<OrderEntry> order, QWidget *context);

    // The name for this moment, in the interface language (a language code like "pl" or "fr_CA").
    QString buildCorrectionFolderName(const QDateTime &now, const QString &languageCode) const;
    static QString localizedCorrectionFolderName(const QString &languageCode);
    // \ / : " * ? < > | become "-".
    static QString sanitizeFolderSegment(const QString &text);
    // `parent`/`name` when no folder is there, else the first free of name + "_1", "_2", ….
    static QString ensureUniqueCorrectionFolderPath(const QString &parent, const QString &name);

private:
    OrderFolderAvailability &m_folders;
    StorageHealthService &m_storage;
    const DateFormatPreferences &m_dates;
};

} // namespace quorvel::app
