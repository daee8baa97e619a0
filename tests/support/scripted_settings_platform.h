#pragma once

#include "app/settings/page/settings_page_platform.h"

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
struct SettingsScript {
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

    // The picture the user "chooses" (nothing: cancelled).
    std::optional<QString> image;
    QStringList snackbars;
    // The backup file the user "chooses" and the password they "type" (nothing: cancelled); each prompt as
    // "title|confirm label" with "|confirm" when asked twice.
    std::optional<QString> backupFile;
    QStringList backupPickerFolders;
    std::optional<QString> password;
    QStringList passwordPrompts;
    QStringList pickTitles;
    QStringList writeTested;
    QStringList bookmarked;
    QList<Notice> notices;
};

class ScriptedSettingsPlatform : public app::SettingsPagePlatform {
public:
    explicit ScriptedSettingsPlatform(std::shared_ptr<SettingsScript> script) : m_script(std::move(script)) {}

    QCoro::Task<std::optional<QString>> pickDirectory(QString title) override
    {
        const std::shared_ptr<SettingsScript> script = m_script;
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
        const std::shared_ptr<SettingsScript> script = m_script;
        script->writeTested.append(path);
        if (script->write == SettingsScript::Write::throws)
            throw std::runtime_error("the drive went away");
        const bool passes = script->write == SettingsScript::Write::passes;
        co_return passes;
    }
    QCoro::Task<> createBookmark(QString path) override
    {
        const std::shared_ptr<SettingsScript> script = m_script;
        script->bookmarked.append(path);
        if (script->bookmarkGate) {
            QFuture<void> gate = *script->bookmarkGate;
            co_await gate;
        }
    }
    QCoro::Task<std::optional<QString>> pickImageFile(QString title) override
    {
        m_script->pickTitles.append(title);
        const std::optional<QString> image = m_script->image;
        co_return image;
    }
    void showSnackbar(const QString &message) override { m_script->snackbars.append(message); }
    QCoro::Task<std::optional<QString>> pickBackupFile(QString folder) override
    {
        m_script->backupPickerFolders.append(folder);
        const std::optional<QString> file = m_script->backupFile;
        co_return file;
    }
    QCoro::Task<std::optional<QString>> promptForBackupPassword(QString confirmLabel, bool confirm,
                                                                QString title) override
    {
        m_script->passwordPrompts.append(title + QLatin1Char('|') + confirmLabel +
                                         (confirm ? QStringLiteral("|confirm") : QString()));
        const std::optional<QString> password = m_script->password;
        co_return password;
    }
    void showNotice(const QString &message, const QString &title, app::SnackBarType kind) override
    {
        m_script->notices.append(SettingsScript::Notice{message, title, kind});
    }

private:
    std::shared_ptr<SettingsScript> m_script;
};

} // namespace quorvel::tests
