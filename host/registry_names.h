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

// The configurator's progress value that the mode rule does not look at: the order-folder preset.
inline const QString kProgressOrderFormatPreset = QStringLiteral("ProgressOrderFormatPreset");

// The configurator's final answers, kept until the application has imported them.
inline const QStringList kBootstrapTextValues{
    QStringLiteral("BootstrapLanguage"),      QStringLiteral("BootstrapDateFormat"),
    QStringLiteral("BootstrapDirectoryPath"), QStringLiteral("BootstrapCatalogName"),
    QStringLiteral("BootstrapHourlyRate"),    QStringLiteral("BootstrapMonthlyGoal"),
    QStringLiteral("BootstrapClientName"),    QStringLiteral("BootstrapLogoPath"),
};
inline const QString kBootstrapScreenRecording = QStringLiteral("BootstrapScreenRecording");
inline const QString kBootstrapOrderFormatPreset = QStringLiteral("BootstrapOrderFormatPreset");

// The panel's last rectangle, the DPI it was written at and whether it is in 96-DPI logical pixels.
inline const QString kWindowLeft = QStringLiteral("WindowLeft");
inline const QString kWindowTop = QStringLiteral("WindowTop");
inline const QString kWindowRight = QStringLiteral("WindowRight");
inline const QString kWindowBottom = QStringLiteral("WindowBottom");
inline const QString kWindowDpi = QStringLiteral("WindowDpi");
inline const QString kWindowRectLogical = QStringLiteral("WindowRectLogical");
inline const QString kHotkeyEnabled = QStringLiteral("HotkeyEnabled");

} // namespace quorvel::host::registry_names
