#include "app/l10n/app_localization_delegate.h"
#include "app/l10n/catalog_registry.h"
#include "app/l10n/interface_language.h"
#include "app/l10n/message_catalogs.h"
#include "app/l10n/s.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace quorvel::app;

namespace {

// A Polish catalog with faults that the accessor must survive: a missing key, a function of the wrong number of
// arguments, a function where a fixed text belongs, and a text where a function belongs.
const QByteArray kFaultyPolish = R"({
  "database_recovery_title_restored": "Baza danych przywrócona",
  "database_recovery_dialog_action_restart": {"text": "Uruchom {0}"},
  "database_recovery_content_with_backup": "Przywrócono",
  "bulk_operation_message": {"text": "Pomyślnie {0}"},
  "drop_files_saved_message_with_count": {"plural": {"one": "Zapisano {0} plik", "other": "Zapisano {0} pliku"}}
})";

} // namespace

class TestAccessor : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CatalogRegistry::setCatalogFolderForTests(QString());
        MessageCatalogs::instance().resetForTests();
    }

    void textsFollowTheLatestLoad()
    {
        const S before = S::load(QStringLiteral("en"));
        QCOMPARE(before.database_recovery_title_restored(), QStringLiteral("Database restored"));

        S::load(QStringLiteral("pl"));
        QCOMPARE(before.database_recovery_title_restored(), QStringLiteral("Baza danych przywrócona"));
        QCOMPARE(S::current().database_recovery_title_failed(), QStringLiteral("Problem z bazą danych"));
        QCOMPARE(S::of().database_recovery_unknown_date(), QStringLiteral("nieznana data"));

        S::load(QStringLiteral("en"));
        QCOMPARE(S::current().database_recovery_title_restored(), QStringLiteral("Database restored"));
        S::load(QStringLiteral("pl"));
        QCOMPARE(S::current().database_recovery_title_restored(), QStringLiteral("Baza danych przywrócona"));
    }

    void load_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("defaultLocale");
        QTest::addColumn<QLocale::Language>("formatting");
        QTest::addColumn<QString>("title");
        const QString polish = QStringLiteral("Baza danych przywrócona");
        const QString english = QStringLiteral("Database restored");
        QTest::newRow("pl") << "pl"
                            << "pl" << QLocale::Polish << polish;
        QTest::newRow("pl_PL") << "pl_PL"
                               << "pl_PL" << QLocale::Polish << polish;
        QTest::newRow("pl-PL") << "pl-PL"
                               << "pl_PL" << QLocale::Polish << polish;
        QTest::newRow("en") << "en"
                            << "en" << QLocale::English << english;
        QTest::newRow("en_US") << "en_US"
                               << "en_US" << QLocale::English << english;
        QTest::newRow("it, no catalog") << "it"
                                        << "it" << QLocale::Italian << english;
    }
    void load()
    {
        QFETCH(QString, locale);
        QFETCH(QString, defaultLocale);
        QFETCH(QLocale::Language, formatting);
        QFETCH(QString, title);
        const S s = S::load(locale);
        QCOMPARE(MessageCatalogs::instance().defaultLocale(), defaultLocale);
        QCOMPARE(QLocale().language(), formatting);
        QCOMPARE(s.database_recovery_title_restored(), title);
    }

    void englishBeforeTheFirstLoad()
    {
        QCOMPARE(S::current().database_recovery_title_failed(), QStringLiteral("Database issue"));
        QCOMPARE(MessageCatalogs::instance().defaultLocale(), QStringLiteral("en_US"));
    }

    void initializeMessages()
    {
        QVERIFY(CatalogRegistry::initializeMessages(QStringLiteral("en_US")));
        QVERIFY(MessageCatalogs::instance().isInstalled(QStringLiteral("en")));
        QVERIFY(!MessageCatalogs::instance().isInstalled(QStringLiteral("pl")));

        QVERIFY(!CatalogRegistry::initializeMessages(QStringLiteral("it")));
        QVERIFY(!MessageCatalogs::instance().isInstalled(QStringLiteral("it")));
    }

    void pluralMessage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pl 1") << "pl" << 1 << QStringLiteral("Zapisano %1 plik w katalogu zlecenia.");
        for (int count : {2, 3, 4, 22})
            QTest::addRow("pl %d", count) << "pl" << count << QStringLiteral("Zapisano %1 pliki w katalogu zlecenia.");
        for (int count : {0, 5, 11, 12, 13, 14, 21, 25})
            QTest::addRow("pl %d", count) << "pl" << count << QStringLiteral("Zapisano %1 plików w katalogu zlecenia.");
        QTest::newRow("en 1") << "en" << 1 << QStringLiteral("Saved %1 file in the order folder.");
        QTest::newRow("en 0") << "en" << 0 << QStringLiteral("Saved %1 files in the order folder.");
        QTest::newRow("en 2") << "en" << 2 << QStringLiteral("Saved %1 files in the order folder.");
        QTest::newRow("it 1, English forms") << "it" << 1 << QStringLiteral("Saved %1 file in the order folder.");
        QTest::newRow("it 2, English forms") << "it" << 2 << QStringLiteral("Saved %1 files in the order folder.");
    }
    void pluralMessage()
    {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(S::load(locale).drop_files_saved_message_with_count(count), expected.arg(count));
    }

    void argumentsByPosition_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en"
                            << "This month"
                            << "Successfully closed 3 orders from period: This month";
        QTest::newRow("pl") << "pl"
                            << "This month"
                            << "Pomyślnie closed 3 zleceń z okresu: This month";
        // Inserted text is not read for placeholders again.
        QTest::newRow("placeholder in an argument") << "en"
                                                    << "{1} {2}"
                                                    << "Successfully closed 3 orders from period: {1} {2}";
    }
    void argumentsByPosition()
    {
        QFETCH(QString, locale);
        QFETCH(QString, period);
        QFETCH(QString, expected);
        const S s = S::load(locale);
        QCOMPARE(s.bulk_operation_message(period, QStringLiteral("3"), QStringLiteral("closed")), expected);
    }

    void faultyCatalogEntriesShowEnglish()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("pl.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kFaultyPolish);
        file.close();
        CatalogRegistry::setCatalogFolderForTests(folder.path());

        const S s = S::load(QStringLiteral("pl"));
        QCOMPARE(s.database_recovery_title_restored(), QStringLiteral("Baza danych przywrócona"));
        QCOMPARE(s.database_recovery_title_failed(), QStringLiteral("Database issue"));
        QCOMPARE(s.database_recovery_dialog_action_restart(), QStringLiteral("Restart application"));
        QCOMPARE(s.database_recovery_content_with_backup(QStringLiteral("1.02.2026")),
                 QStringLiteral("Database was missing or corrupted. Restored from backup dated 1.02.2026."));
        QCOMPARE(s.bulk_operation_message(QStringLiteral("This month"), QStringLiteral("3"), QStringLiteral("closed")),
                 QStringLiteral("Successfully closed 3 orders from period: This month"));
        // A catalog's plural message without a form for the category takes its form "other".
        QCOMPARE(s.drop_files_saved_message_with_count(5), QStringLiteral("Zapisano 5 pliku"));
    }

    void isSupported_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::newRow("pl_PL") << "pl_PL" << true;
        QTest::newRow("en_US") << "en_US" << true;
        QTest::newRow("de_AT") << "de_AT" << true;
        QTest::newRow("es") << "es" << true;
        QTest::newRow("fr-CA") << "fr-CA" << true;
        QTest::newRow("it") << "it" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isSupported()
    {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QCOMPARE(AppLocalizationDelegate::isSupported(locale), supported);
    }

    void interfaceLanguage_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << std::optional<QString>() << "en";
        QTest::newRow("empty") << std::optional<QString>(QString()) << "en";
        QTest::newRow("pl") << std::optional<QString>(QStringLiteral("pl")) << "pl";
    }
    void interfaceLanguage()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        quorvel::engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
        if (stored)
            QVERIFY(preferences.setString(QStringLiteral("selected_language"), *stored));
        QCOMPARE(InterfaceLanguage::fromPreferences(preferences), expected);
    }
};

QUORVEL_TEST_MAIN(TestAccessor)
#include "tst_accessor.moc"
