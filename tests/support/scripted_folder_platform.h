#pragma once

#include "app/settings/folders/settings_folder_platform.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::tests {

// The outside world of the settings' folder choices as a script: the folder the user "picks" (nothing: cancelled), how
// the write test ends, and gates that hold a choice in the picker or at its last step; it records what was asked and
// shown. The platform goes with the page's state; the script outlives both.
struct FolderScript {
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

    QStringList pickTitles;
    QStringList writeTested;
    QStringList bookmarked;
    QList<Notice> notices;
};

class ScriptedFolderPlatform : public app::SettingsFolderPlatform {
public:
    explicit ScriptedFolderPlatform(std::shared_ptr<FolderScript> script) : m_script(std::move(script)) {}

    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override
    {
        const std::shared_ptr<FolderScript> script = m_script;
        script->pickTitles.append(title);
        if (script->pickGate) {
            QFuture<void> gate = *script->pickGate;
            co_await gate;
        }
        const std::optional<QString> picked = script->picked;
        co_return picked;
    }
    QCoro::Task<bool> testWriteAccess(QString path) override
    {
        const std::shared_ptr<FolderScript> script = m_script;
        script->writeTested.append(path);
        if (script->write == FolderScript::Write::throws)
            throw std::runtime_error("the drive went away");
        const bool passes = script->write == FolderScript::Write::passes;
        co_return passes;
    }
    QCoro::Task<> createBookmark(QString path) override
    {
        const std::shared_ptr<FolderScript> script = m_script;
        script->bookmarked.append(path);
        if (script->bookmarkGate) {
            QFuture<void> gate = *script->bookmarkGate;
            co_await gate;
        }
    }
    void showNotice(const QString &message, const QString &title, app::SnackBarType kind) override
    {
        m_script->notices.append(FolderScript::Notice{message, title, kind});
    }

private:
    std::shared_ptr<FolderScript> m_script;
};

} // namespace quorvel::tests
