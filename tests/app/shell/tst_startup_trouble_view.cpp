#include "app/l10n/s.h"
#include "app/shell/startup_trouble_view.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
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
        QTest::newRow("read-only") << "en" << int(DatabaseFault::readOnly) << qint64(0)
                                   << "The database cannot be written: its drive is read-only or the file may not be "
                                      "changed. Make it writable, then press Retry.";
        QTest::newRow("I/O error names what the system said")
            << "en" << int(DatabaseFault::io) << qint64(0)
            << "The drive holding the database could not be read or written (disk I/O error). Check that it is "
               "connected and working, then press Retry.";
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
