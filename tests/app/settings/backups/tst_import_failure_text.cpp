// Why an import failed, as the settings page tells it: every error of the importer in the interface's language,
// never the importer's own English words.
#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "app/settings/backups/import_failure_text.h"
#include "tests/support/test_environment.h"

#include <QTest>

#include <cerrno>
#include <functional>

using namespace quorvel::app;

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

class TestImportFailureText : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { S::load(QStringLiteral("en")); }

    void text_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Thrower>("failure");
        QTest::addColumn<QString>("text");
        const Thrower invalid = [] {
            throw BackupError(BackupError::Kind::State, QStringLiteral("Invalid database file"));
        };
        const Thrower full = [] {
            FileSystemError::raise(QStringLiteral("Cannot copy the file"), QStringLiteral("/data/Quorvel_DB.db"),
                                   ENOSPC);
        };
        QTest::newRow("en not a database") << "en" << invalid << "The file is not a Quorvel database.";
        QTest::newRow("pl not a database") << "pl" << invalid << "Plik nie jest bazą danych Quorvel.";
        QTest::newRow("en copy onto a full drive")
            << "en" << full << "The drive holding the database is full: free some space and import again.";
        QTest::newRow("pl copy onto a full drive")
            << "pl" << full << "Dysk z bazą danych jest pełny: zwolnij miejsce i zaimportuj ponownie.";
        QTest::newRow("pl copy refused") << "pl" << Thrower([] {
            FileSystemError::raise(QStringLiteral("Cannot copy the file"), QStringLiteral("/x/a.db"), EACCES);
        }) << "Odmówiono dostępu do /x/a.db.";
        QTest::newRow("en read-only drive") << "en" << Thrower([] {
            FileSystemError::raise(QStringLiteral("Cannot copy the file"), QStringLiteral("/ro/a.db"), EROFS);
        }) << "/ro/a.db is on a read-only drive.";
        QTest::newRow("en read-only drive, an override in the path") << "en" << Thrower([] {
            FileSystemError::raise(QStringLiteral("Cannot copy the file"), QStringLiteral("/ro/Evil\u202Ebd.exe"),
                                   EROFS);
        }) << QStringLiteral("/ro/Evilbd.exe is on a read-only drive.");
        QTest::newRow("de copy refused, an override in the path") << "de" << Thrower([] {
            FileSystemError::raise(QStringLiteral("Cannot copy the file"), QStringLiteral("/x/App4 \u202Eevil.db"),
                                   EACCES);
        }) << QStringLiteral("Der Zugriff auf /x/App4 evil.db wurde verweigert.");
        QTest::newRow("pl wrong password") << "pl" << Thrower([] {
            throw BackupError(BackupError::Kind::Authentication, QStringLiteral("Wrong password or damaged backup"));
        }) << "Hasło jest błędne albo plik kopii został zmieniony.";
        QTest::newRow("de no backup container") << "de" << Thrower([] {
            throw BackupError(BackupError::Kind::Format, QStringLiteral("Not an encrypted Quorvel backup"));
        }) << "Die Datei ist keine Quorvel-Sicherung oder sie ist beschädigt.";
        QTest::newRow("en named pipe") << "en" << Thrower([] {
            throw BackupError(BackupError::Kind::NotRegularFile, QStringLiteral("Only a regular file can be imported"));
        })
                                       << "Only a database or backup file can be imported: the chosen item is a named "
                                          "pipe, a socket, a device or a folder.";
        QTest::newRow("pl missing password") << "pl" << Thrower([] {
            throw BackupError(BackupError::Kind::State, QStringLiteral("Missing password for encrypted backup"));
        }) << "Brak hasła do kopii zapasowych.";
        QTest::newRow("en the file does not open: the cause kept") << "en" << Thrower([] {
            throw BackupError(BackupError::Kind::State, QStringLiteral("file is not a database"));
        }) << "The imported file does not open as the register; the previous one was kept (file is not a database).";
    }
    void text()
    {
        QFETCH(QString, language);
        QFETCH(Thrower, failure);
        QFETCH(QString, text);
        S::load(language);
        try {
            failure();
            QFAIL("nothing thrown");
        } catch (const std::exception &error) {
            QCOMPARE(import_failure_text::of(error), text);
        }
    }
};

QUORVEL_TEST_MAIN(TestImportFailureText)
#include "tst_import_failure_text.moc"
