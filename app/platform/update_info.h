#pragma once

#include <QString>
#include <QUrl>

namespace quorvel::app {

// A newer build that the update manifest offers: its version text as the manifest writes it, its release notes
// (empty when none) and where to download it.
struct UpdateInfo {
    QString version;
    QString notes;
    QUrl downloadUrl;
};

} // namespace quorvel::app
