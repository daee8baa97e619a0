#pragma once

#include <QString>
#include <QStringList>

// Registry keys and value names the host reads and writes.
namespace quorvel::host::registry_names {

inline const QString kHostKey = QStringLiteral("Software\\Quorvel");
inline const QString kBootstrapKey = QStringLiteral("Software\\Quorvel\\Bootstrap");
inline const QString kConfigComplete = QStringLiteral("ConfigComplete");

// The configurator's progress values, in the order the mode rule asks for them.
inline const QStringList kProgressValues{
    QStringLiteral("ProgressStep"),        QStringLiteral("ProgressLanguage"),
    QStringLiteral("ProgressDateFormat"),  QStringLiteral("ProgressDirectoryPath"),
    QStringLiteral("ProgressCatalogName"), QStringLiteral("ProgressHourlyRate"),
    QStringLiteral("ProgressMonthlyGoal"), QStringLiteral("ProgressClientName"),
    QStringLiteral("ProgressLogoPath"),    QStringLiteral("ProgressScreenRecording"),
};

} // namespace quorvel::host::registry_names
