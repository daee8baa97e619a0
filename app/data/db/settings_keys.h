#pragma once

#include <QString>

// Keys of the database's settings table. Every value is text; flags are "true" or "false".
namespace quorvel::app::settings_keys {

inline const QString kDirectoryPath = QStringLiteral("directory_path");
inline const QString kCatalogName = QStringLiteral("catalog_name");
inline const QString kDefaultRate = QStringLiteral("default_rate");
inline const QString kUseHalfHourPricing = QStringLiteral("use_half_hour_pricing");
inline const QString kOpenFolderAfterOrderCreation = QStringLiteral("open_folder_after_order_creation");
inline const QString kCopyOrderConfirmationText = QStringLiteral("copy_order_confirmation_text");
inline const QString kUseBridge = QStringLiteral("use_bridge");
inline const QString kBridgePath = QStringLiteral("bridge_path");
inline const QString kCustomDirectories = QStringLiteral("custom_directories");
inline const QString kOrderFolderFormat = QStringLiteral("order_folder_format");
inline const QString kShowBadges = QStringLiteral("show_badges");
inline const QString kLaunchAtStartup = QStringLiteral("launch_at_startup");
// The host name of the company directory that a client's tile searches in (Polish interface); a bare host name.
inline const QString kCompanyDirectoryHost = QStringLiteral("company_directory_host");

} // namespace quorvel::app::settings_keys
