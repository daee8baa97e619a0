#include "tests/support/fresh_home.h"

#include "app/shell/application_main.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/registry_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>

namespace quorvel::tests {

FreshHome::FreshHome()
{
    const QString root = m_dir.path();
    m_environment = QProcessEnvironment::systemEnvironment();
    const auto set = [this, &root](const QString &name, const QString &sub) {
        QDir().mkpath(root + QLatin1Char('/') + sub);
        m_environment.insert(name, root + QLatin1Char('/') + sub);
    };
    set(QStringLiteral("HOME"), QStringLiteral("home"));
    set(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("home/.config"));
    set(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("home/.local/share"));
    set(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("home/.cache"));
    set(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("home/.local/state"));
    set(QStringLiteral("XDG_DOCUMENTS_DIR"), QStringLiteral("home/Documents"));
    set(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime"));
    set(QStringLiteral("TMPDIR"), QStringLiteral("tmp"));
    QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host::FileRegistryStore registry(root + QStringLiteral("/home/.config/Quorvel/registry.json"));
    m_valid = registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                             host::RegistryStore::Value::dword(1));
}

QString FreshHome::databaseFolder() const
{
    return QFileInfo(database()).absolutePath();
}

QString FreshHome::hostLog() const
{
    return runtime() + QLatin1Char('/') + host::HostLog::kFileName;
}

int FreshHome::readyStarts() const
{
    QFile log(runtime() + QLatin1Char('/') + app::ApplicationMain::kBootstrapLogName);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count("[App] main branch normal\n"));
}

void FreshHome::start(QProcess &program) const
{
    program.setProgram(QStringLiteral(QUORVEL_BINARY));
    program.setProcessEnvironment(m_environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(childErrors(), QIODevice::Append);
    program.start();
}

bool FreshHome::stop(QProcess &program)
{
    program.terminate();
    return program.waitForFinished(10000);
}

void FreshHome::kill(QProcess &program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    program.waitForFinished(10000);
}

QString FreshHome::lastLines(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).mid(-lines).join(QLatin1Char('\n'));
}

QString sqliteAnswer(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            result = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            QStringList lines;
            while (sqlite3_step(statement) == SQLITE_ROW)
                lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
            result = lines.join(QLatin1Char('\n'));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

QString integrityOf(const QString &path)
{
    return sqliteAnswer(path, "PRAGMA integrity_check");
}

} // namespace quorvel::tests
