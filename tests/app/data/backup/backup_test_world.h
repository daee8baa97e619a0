#pragma once

// The world the backup tests run in: a database folder of their own, a preference file, an in-memory credential
// store and a clock that stands still until a test moves it. Header-only; included by the backup test programs.

#include "app/data/backup/backup_encryption_service.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "app/data/db/table_names.h"
#include "engine/db/sql_executor.h"
#include "engine/prefs/preferences.h"
#include "engine/secure/memory_secure_store.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sqlite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

namespace quorvel::tests {

class BackupTestWorld {
public:
    static inline const QString kPassword = QStringLiteral("correct horse");

    // A fresh folder per test: <temp>/<name><n>/data holds the database.
    explicit BackupTestWorld(const QString &name)
    {
        static int counter = 0;
        m_root = QDir::tempPath() + QStringLiteral("/%1%2").arg(name).arg(++counter);
        QDir().mkpath(dataFolder());
        m_preferences = std::make_unique<engine::Preferences>(m_root + QStringLiteral("/preferences.ini"));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        engine::SecureStore::setInstance(&m_secrets);
        engine::Clock::setInstance(&m_clock);
        helper().resetForTests();
        helper().setDatabasePath(dataFolder());
    }

    ~BackupTestWorld()
    {
        try {
            await(helper().closeConnection());
        } catch (...) {
        }
        helper().resetForTests();
        engine::Clock::setInstance(nullptr);
        engine::SecureStore::setInstance(nullptr);
        engine::Preferences::setInstanceForTests(nullptr);
    }

    static app::DatabaseHelper &helper() { return app::DatabaseHelper::instance(); }
    QString root() const { return m_root; }
    QString dataFolder() const { return m_root + QStringLiteral("/data"); }
    QString databasePath() const { return dataFolder() + QStringLiteral("/Quorvel_DB.db"); }
    engine::Preferences &preferences() { return *m_preferences; }
    engine::MemorySecureStore &secrets() { return m_secrets; }
    quorvel::tests::ManualClock &clock() { return m_clock; }

    void storePassword(const QString &password = kPassword)
    {
        await(m_secrets.write(app::BackupService::kPasswordKey, password));
    }

    // A small database of the program's layout with one more row naming it, so a test can tell which file ended up
    // where.
    static void makeDatabase(const QString &path, const QString &marker)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        const QString name = QStringLiteral("backup-test-world");
        {
            QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            connection.setDatabaseName(path);
            if (!connection.open())
                qFatal("cannot create %s", qPrintable(path));
            {
                engine::SqlExecutor sql(connection);
                app::DatabaseSchema::onCreate(sql, app::tables::kVersion);
                app::DatabaseSchema::onOpen(sql);
                sql.setUserVersion(app::tables::kVersion);
            }
            connection.close();
        }
        QSqlDatabase::removeDatabase(name);
        SqliteFile(path).exec(
            QStringLiteral("CREATE TABLE marker(name TEXT); INSERT INTO marker VALUES ('%1');").arg(marker));
    }
    // Breaks the first table leaf page at or past the middle of the database file (its page type made invalid), far
    // from every table's first and last rows; the page's number, 0 when none was found.
    static qint64 damagePageInTheMiddle(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return 0;
        const QByteArray header = file.read(100);
        const int pageSize = (quint8(header.at(16)) << 8) | quint8(header.at(17));
        const qint64 pages = file.size() / pageSize;
        for (qint64 page = pages / 2; page < pages; ++page) {
            file.seek(page * pageSize);
            if (file.read(1) != QByteArray(1, '\x0d'))
                continue;
            file.seek(page * pageSize);
            file.write(QByteArray(8, '\xff'));
            return page + 1;
        }
        return 0;
    }
    static QString markerOf(const QString &path)
    {
        return SqliteFile(path).scalar(QStringLiteral("SELECT name FROM marker"));
    }

    static void makeEncrypted(const QString &path, const QString &marker, const QString &password = kPassword)
    {
        const QString plain = path + QStringLiteral(".plain");
        makeDatabase(plain, marker);
        seal(plain, path, password);
        QFile::remove(plain);
    }
    // The file at `plain` sealed into a backup container at `container`.
    static void seal(const QString &plain, const QString &container, const QString &password = kPassword)
    {
        writeFile(container, app::BackupEncryptionService::seal(password, readFile(plain), QByteArray(16, 's'),
                                                                QByteArray(12, 'n')));
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    // The private temporary folders of backups and restores that exist now.
    static QStringList tempFolders()
    {
        return QDir(QDir::tempPath())
            .entryList({QStringLiteral("quorvel_db_backup_*"), QStringLiteral("quorvel_db_restore_*")},
                       QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The file names in a folder, sorted.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    QString m_root;
    std::unique_ptr<engine::Preferences> m_preferences;
    engine::MemorySecureStore m_secrets;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2025, 3, 14), QTime(9, 15, 2))};
};

} // namespace quorvel::tests
