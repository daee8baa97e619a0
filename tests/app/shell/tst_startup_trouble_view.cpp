#include "app/l10n/s.h"
#include "app/shell/startup_trouble_view.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quorvel::app;

class TestStartupTroubleView : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { S::load(QStringLiteral("en")); }

    // Each cause says what to do about it, in the interface's language, and that the file was left as it was.
    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fault");
        QTest::addColumn<qint64>("toFree");
        QTest::addColumn<QString>("body");

        const QString db = QStringLiteral("/home/anna/.local/share/Quorvel/Quorvel_DB.db");
        QTest::newRow("busy") << "en" << int(DatabaseFault::busy) << qint64(0)
                              << "Another program is using the database (a backup or sync tool, or a database editor). "
                                 "Close it or wait until it has finished, then press Retry.";
        QTest::newRow("another copy") << "en" << int(DatabaseFault::anotherCopy) << qint64(0)
                                      << "Another copy of Quorvel is already using this database. Close it, then "
                                         "press Retry.";
        QTest::newRow("full, rounded up to whole megabytes")
            << "en" << int(DatabaseFault::full) << qint64(240'000'001)
            << "The disk holding the database is full. Free at least 241 MB on it, then press Retry.";
        QTest::newRow("full, in Polish") << "pl" << int(DatabaseFault::full) << qint64(17'000'000)
                                         << "Dysk z bazą danych jest pełny. Zwolnij na nim co najmniej 17 MB, a potem "
                                            "naciśnij „Spróbuj ponownie”.";
        QTest::newRow("full, the room needed not known")
            << "en" << int(DatabaseFault::full) << DatabaseUnavailable::kRoomNotKnown
            << "The disk holding the database is full. How much room the update needs could not be measured, or it "
               "is more than this disk can give beside the database: free as much room on it as you can, or give the "
               "database a larger disk, then press Retry.";
        QTest::newRow("read-only") << "en" << int(DatabaseFault::readOnly) << qint64(0)
                                   << "The database cannot be written: its drive is read-only or the file may not be "
                                      "changed. Make it writable, then press Retry.";
        QTest::newRow("I/O error names what the system said")
            << "en" << int(DatabaseFault::io) << qint64(0)
            << "The drive holding the database could not be read or written (disk I/O error). Check that it is "
               "connected and working, then press Retry.";
        QTest::newRow("encrypted backups, keyring not readable")
            << "en" << int(DatabaseFault::backupsLocked) << qint64(0)
            << "The database is missing or damaged, and its backups are encrypted: their password cannot be read now, "
               "because the keyring is locked or not running. Unlock the keyring, or type the backup password below, "
               "then press Retry.";
        QTest::newRow("typed password does not open the backup, in Spanish")
            << "es" << int(DatabaseFault::backupPasswordWrong) << qint64(0)
            << "La base de datos falta o está dañada, y la contraseña escrita no abre su copia de seguridad cifrada. "
               "Vuelva a escribir la contraseña de las copias de seguridad o desbloquee el llavero y pulse "
               "«Reintentar».";
        QTest::newRow("anything else says the library's words")
            << "de" << int(DatabaseFault::other) << qint64(0)
            << "Die Datenbank konnte nicht geöffnet werden: disk I/O error";
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(int, fault);
        QFETCH(qint64, toFree);
        QFETCH(QString, body);
        S::load(language);
        const QString db = QStringLiteral("/home/anna/.local/share/Quorvel/Quorvel_DB.db");
        const DatabaseUnavailable trouble(DatabaseFault(fault), db, QStringLiteral("disk I/O error"), toFree);
        const StartupTroubleView::Texts texts = StartupTroubleView::textsOf(trouble);
        QCOMPARE(texts.body, body);
        QCOMPARE(texts.title, S::current().database_unavailable_title());
        QVERIFY2(texts.unchanged.contains(db), qPrintable(texts.unchanged));
    }

    // The causes that are about a place beside the file name it: the folder that may not be written, the lock file
    // that is not one, the target of a link that cannot be reached.
    void placedTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("body");

        QTest::newRow("data folder may not be written")
            << "en" << int(DatabaseFault::folderNotWritable) << "/home/anna/.local/share/Quorvel"
            << "Quorvel may not write in the folder holding the database (/home/anna/.local/share/Quorvel), so it "
               "cannot mark the database as in use by this copy. Make the folder writable for you, then press Retry.";
        QTest::newRow("lock file is no file of ours")
            << "en" << int(DatabaseFault::lockNotUsable) << "/home/anna/.local/share/Quorvel/Quorvel_DB.db.lock"
            << "The lock file beside the database (/home/anna/.local/share/Quorvel/Quorvel_DB.db.lock) is not a file "
               "Quorvel can open: a folder, a link or a file of another user stands there. Remove it, then press "
               "Retry.";
        QTest::newRow("drive not there") << "en" << int(DatabaseFault::unreachable) << "/media/anna/Work/Quorvel_DB.db"
                                         << "The drive or folder holding the database is not available "
                                            "(/media/anna/Work/Quorvel_DB.db cannot be reached). Connect the drive or "
                                            "mount the folder, then press Retry.";
        QTest::newRow("drive not there, in Polish")
            << "pl" << int(DatabaseFault::unreachable) << "/media/anna/Work/Quorvel_DB.db"
            << "Dysk lub folder z bazą danych jest niedostępny (nie można dotrzeć do /media/anna/Work/Quorvel_DB.db). "
               "Podłącz dysk lub zamontuj folder, a potem naciśnij „Spróbuj ponownie”.";
        QTest::newRow("backup drive not connected")
            << "en" << int(DatabaseFault::backupFolderUnreachable) << "/media/anna/Backup/Quorvel"
            << "The database is missing or damaged, and the backup folder you chose cannot be reached now "
               "(/media/anna/Backup/Quorvel is not there — is its drive connected?). Connect the drive that holds it, "
               "then press Retry.";
        QTest::newRow("backup drive not connected, in German")
            << "de" << int(DatabaseFault::backupFolderUnreachable) << "/media/anna/Backup/Quorvel"
            << "Die Datenbank fehlt oder ist beschädigt, und der gewählte Backup-Ordner ist jetzt nicht erreichbar "
               "(/media/anna/Backup/Quorvel ist nicht da — ist sein Laufwerk angeschlossen?). Schließen Sie das "
               "Laufwerk an, auf dem er liegt, und drücken Sie dann „Erneut versuchen“.";
    }

    void placedTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, fault);
        QFETCH(QString, place);
        QFETCH(QString, body);
        S::load(language);
        const QString db = QStringLiteral("/home/anna/.local/share/Quorvel/Quorvel_DB.db");
        const StartupTroubleView::Texts texts = StartupTroubleView::textsOf(
            DatabaseUnavailable::at(DatabaseFault(fault), db, place, QStringLiteral("Permission denied")));
        QCOMPARE(texts.body, body);
        QVERIFY2(texts.unchanged.contains(db), qPrintable(texts.unchanged));
    }

    // The password field shows only where a password can end the trouble; what is typed there reaches its handler
    // before the retry, and an empty field hands nothing.
    void password_askedForLockedBackupsAndHandedBeforeTheRetry_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("handed"); // empty: nothing handed
        QTest::newRow("locked, typed") << int(DatabaseFault::backupsLocked) << " secret "
                                       << "secret";
        QTest::newRow("locked, nothing typed") << int(DatabaseFault::backupsLocked) << ""
                                               << "";
        QTest::newRow("wrong password, typed again") << int(DatabaseFault::backupPasswordWrong) << "again"
                                                     << "again";
        QTest::newRow("busy: no field") << int(DatabaseFault::busy) << ""
                                        << "";
    }
    void password_askedForLockedBackupsAndHandedBeforeTheRetry()
    {
        QFETCH(int, fault);
        QFETCH(QString, typed);
        QFETCH(QString, handed);
        QStringList events;
        StartupTroubleView view(DatabaseUnavailable(DatabaseFault(fault), QStringLiteral("/data/Quorvel_DB.db"),
                                                    QStringLiteral("the keyring is locked")),
                                [&events] { events.append(QStringLiteral("retry")); });
        view.onPasswordTyped(
            [&events](const QString &password) { events.append(QStringLiteral("typed ") + password); });
        view.resize(428, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *field = view.findChild<QLineEdit *>(QStringLiteral("startupTroublePassword"));
        QCOMPARE(field != nullptr, StartupTroubleView::asksForPassword(DatabaseFault(fault)));
        if (field) {
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, typed);
            QVERIFY(quorvel::tests::savePngIfAsked(&view, QStringLiteral("startup_trouble_password.png"), 50));
        }
        QTest::mouseClick(view.findChild<QWidget *>(QStringLiteral("startupTroubleRetry")), Qt::LeftButton);
        const QStringList expected = handed.isEmpty()
                                         ? QStringList{QStringLiteral("retry")}
                                         : QStringList{QStringLiteral("typed ") + handed, QStringLiteral("retry")};
        QCOMPARE(events, expected);
    }

    // "Nothing was changed" only where the file was seen as it was: an open whose writes could not be seen undone says
    // which journal must stay beside the file, in every language.
    void texts_unchangedOnlyWhenChecked_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("journalLeft");
        QTest::addColumn<QString>("unchanged");
        const QString db = QStringLiteral("/home/anna/.local/share/Quorvel/Quorvel_DB.db");
        QTest::newRow("checked") << "en" << false
                                 << "Nothing was changed: the database file " + db + " stays as it was.";
        QTest::newRow("journal left") << "en" << true
                                      << "The database " + db +
                                             " was being changed when this happened, and it could not be checked "
                                             "that the change was undone. Keep the file Quorvel_DB.db-journal beside "
                                             "it: it holds what undoes the change, and Quorvel applies it at the next "
                                             "start. Do not delete it, and do not move or copy the database without "
                                             "it.";
        for (const char *language : {"pl", "de", "fr", "es"})
            QTest::addRow("journal left, %s", language) << QString::fromLatin1(language) << true << QString();
    }

    void texts_unchangedOnlyWhenChecked()
    {
        QFETCH(QString, language);
        QFETCH(bool, journalLeft);
        QFETCH(QString, unchanged);
        S::load(language);
        const QString db = QStringLiteral("/home/anna/.local/share/Quorvel/Quorvel_DB.db");
        const DatabaseUnavailable trouble(DatabaseFault::full, db, QStringLiteral("database or disk is full"),
                                          5'000'000, journalLeft);
        const StartupTroubleView::Texts texts = StartupTroubleView::textsOf(trouble);
        if (!unchanged.isEmpty())
            QCOMPARE(texts.unchanged, unchanged);
        QCOMPARE(texts.unchanged == S::current().database_unavailable_unchanged(db), !journalLeft);
        if (journalLeft) {
            QVERIFY2(texts.unchanged.contains(db), qPrintable(texts.unchanged));
            QVERIFY2(texts.unchanged.contains(QStringLiteral("Quorvel_DB.db-journal")), qPrintable(texts.unchanged));
        }
    }

    void retry_asksOnceAndWaits()
    {
        int asked = 0;
        StartupTroubleView view(DatabaseUnavailable(DatabaseFault::full, QStringLiteral("/data/Quorvel_DB.db"),
                                                    QStringLiteral("database or disk is full"), 52'000'000),
                                [&asked] { ++asked; });
        view.resize(428, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(quorvel::tests::savePngIfAsked(&view, QStringLiteral("startup_trouble_full.png"), 50));
        auto *retry = view.findChild<QWidget *>(QStringLiteral("startupTroubleRetry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(!retry->isEnabled());
        view.setRetrying(false);
        QVERIFY(retry->isEnabled());
    }
};

QUORVEL_TEST_MAIN(TestStartupTroubleView)
#include "tst_startup_trouble_view.moc"
