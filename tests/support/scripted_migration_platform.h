#pragma once

#include "app/settings/directory_migration/directory_migration_platform.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::tests {

// The outside world of the orders-folder move as a script: the folder the user "picks" (nothing: cancelled), how the
// write test ends, and gates that hold the move in the picker or at its last step; it records what the move asked and
// showed. The platform goes with the move's state; the script outlives both.
struct MigrationScript {
    enum class Write { passes, refused, throws };
    struct Notice {
        QString message;
        QString title;
        app::SnackBarType kind;
    };

    std::optional<QString> picked;
    Write write = Write::passes;
    // While set, the picker or the last step waits for it.
    std::optional<QFuture<void>> pickGate;
    std::optional<QFuture<void>> bookmarkGate;

    QStringList writeTested;
    QStringList bookmarked;
    QList<Notice> notices;
};

class ScriptedMigrationPlatform : public app::DirectoryMigrationPlatform {
public:
    explicit ScriptedMigrationPlatform(std::shared_ptr<MigrationScript> script) : m_script(std::move(script)) {}

    QCoro::Task<std::optional<QString>> pickDirectory() override
    {
        const std::shared_ptr<MigrationScript> script = m_script;
        if (script->pickGate) {
            QFuture<void> gate = *script->pickGate;
            co_await gate;
        }
        const std::optional<QString> picked = script->picked;
        co_return picked;
    }
    QCoro::Task<bool> testWriteAccess(QString path) override
    {
        const std::shared_ptr<MigrationScript> script = m_script;
        script->writeTested.append(path);
        if (script->write == MigrationScript::Write::throws)
            throw std::runtime_error("the drive went away");
        const bool passes = script->write == MigrationScript::Write::passes;
        co_return passes;
    }
    QCoro::Task<> createBookmark(QString path) override
    {
        const std::shared_ptr<MigrationScript> script = m_script;
        script->bookmarked.append(path);
        if (script->bookmarkGate) {
            QFuture<void> gate = *script->bookmarkGate;
            co_await gate;
        }
    }
    void showNotice(const QString &message, const QString &title, app::SnackBarType kind) override
    {
        m_script->notices.append(MigrationScript::Notice{message, title, kind});
    }

private:
    std::shared_ptr<MigrationScript> m_script;
};

} // namespace quorvel::tests
