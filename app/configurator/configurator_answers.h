#pragma once

#include "app/data/db/date_format_option.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvel::app {

// The first-run configurator's answers and step, and the messages that carry them to the host: the progress saved at
// every step change, the completion handed over at the end (read back by BootstrapImport at the next start), and the
// progress restored at the configurator's next start.
struct ConfiguratorAnswers {
    static constexpr int kStepCount = 8;
    static inline const QString kDefaultCatalogName = QStringLiteral("Orders");

    int step = 0;
    QString language = QStringLiteral("en");
    DateFormatOption dateFormat = DateFormatOption::dmyDots;
    QString directoryPath;
    QString catalogName = kDefaultCatalogName;
    QString hourlyRate;
    QString monthlyGoal;
    QString clientName;
    int orderFormatPreset = 0;
    std::optional<QString> logoPath;

    // All ten keys, the step first.
    QVariantMap progressMessage() const;
    // The nine answers, without the step.
    QVariantMap completionMessage() const;
    // The answers of a restored progress map: an absent or null key keeps its default; an id naming no date format
    // gives dmyDots. Throws std::invalid_argument naming the key when a value has the wrong type.
    static ConfiguratorAnswers fromProgress(const QVariantMap &progress);
};

// The catalog folder for a picked root and a typed catalog name: the name (trimmed) as one folder name, joined to the
// root. Throws FileSystemError when the name cannot be a folder name.
QString catalogFolderPath(const QString &root, const QString &catalogName);
// Creates that folder with any missing parents unless it exists. False when the name cannot be a folder name, the
// folder would not lie inside the root, or the file system refuses.
bool createCatalogFolder(const QString &root, const QString &catalogName);

// The folder name an order would get under a naming preset (OrderFolderFormat::forPreset) for a client, an order
// number, a date and the chosen date format.
QString previewForPreset(int preset, const QString &clientName, const QString &orderNumber, const QDateTime &now,
                         DateFormatOption dateFormat);

} // namespace quorvel::app
