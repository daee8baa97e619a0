#pragma once

#include <QString>

// Names of the host's channels that the application calls, and of their methods.
namespace quorvel::app::channel_names {

inline const QString kApp = QStringLiteral("com.quorvel/app");
inline const QString kConfigurator = QStringLiteral("com.quorvel/configurator");

inline const QString kIsConfigurator = QStringLiteral("isConfigurator");
inline const QString kLoadProgress = QStringLiteral("loadProgress");

} // namespace quorvel::app::channel_names
