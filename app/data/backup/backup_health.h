#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel::app {

// Whether the automatic backups are being written: the cause of the last automatic backup that failed, kept until a
// backup (automatic or asked for) is written, so that the user never believes in backups that are not there.
class BackupHealth : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<QString> automaticFailure() const { return m_automaticFailure; }
    // For a failure of the chosen folder: the folder beside the database where a copy was kept instead, if any.
    std::optional<QString> keptIn() const { return m_keptIn; }

    void recordAutomaticFailure(const QString &cause, const std::optional<QString> &keptIn = std::nullopt);
    void recordWritten();

signals:
    void changed();

private:
    std::optional<QString> m_automaticFailure;
    std::optional<QString> m_keptIn;
};

} // namespace quorvel::app
