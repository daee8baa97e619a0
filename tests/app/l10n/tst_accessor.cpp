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

#include <functional>

using namespace quorvel::app;

// One text of the accessor, with its arguments already chosen.
using Text = std::function<QString(const S &)>;
Q_DECLARE_METATYPE(Text)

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
        QCOMPARE(S::current().add_clientbuttonsave(), QStringLiteral("Save Client"));
        S::load(QStringLiteral("pl"));
        QCOMPARE(S::current().database_recovery_title_restored(), QStringLiteral("Baza danych przywrócona"));
        QCOMPARE(S::current().add_clientbuttonsave(), QStringLiteral("Zapisz Klienta"));
    }

    // Texts whose blanks, line breaks, typographic characters or arguments the screens rely on.
    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *locale, Text text, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(locale) << text << expected;
        };
        const QString date = QStringLiteral("12.03.2026");
        row(
            "en label_date before a date", "en", [date](const S &s) { return s.label_date() + date; },
            QStringLiteral("Date: 12.03.2026"));
        row(
            "pl label_date before a date", "pl", [date](const S &s) { return s.label_date() + date; },
            QStringLiteral("Data: 12.03.2026"));
        row(
            "en main_screen sentence", "en",
            [](const S &s) {
                return s.main_screenselect_client() + s.main_screenadd_client() + s.main_screennew_client();
            },
            QStringLiteral("Select a client from your list or add + a new one."));
        row(
            "en main_screennew_client", "en", [](const S &s) { return s.main_screennew_client(); },
            QStringLiteral(" a new one."));
        row(
            "pl main_screennew_client", "pl", [](const S &s) { return s.main_screennew_client(); },
            QStringLiteral(" nowego."));
        row(
            "en stats_late_orders, one line", "en", [](const S &s) { return s.stats_late_orders(); },
            QStringLiteral("Sent after the deadline"));
        row(
            "pl stats_late_orders, two lines", "pl", [](const S &s) { return s.stats_late_orders(); },
            QStringLiteral("Zlecenia wysłane\npo deadline"));
        row(
            "en text_cleaner_toggle_tabs", "en", [](const S &s) { return s.text_cleaner_toggle_tabs(); },
            QStringLiteral("Remove\ntabs"));
        row(
            "pl text_cleaner_toggle_tabs", "pl", [](const S &s) { return s.text_cleaner_toggle_tabs(); },
            QStringLiteral("Usuń\ntabulatory"));
        row(
            "en curly quotation marks", "en", [](const S &s) { return s.order_remove_statement_inclusion_prompt(); },
            QStringLiteral("Remove “settled” status?"));
        row(
            "en ellipsis character", "en", [](const S &s) { return s.missing_directory_searching(); },
            QStringLiteral("Looking for the order folder…"));
        row(
            "pl calendar_day_wed", "pl", [](const S &s) { return s.calendar_day_wed(); }, QStringLiteral("Śr"));
        row(
            "pl delete, a keyword", "pl", [](const S &s) { return s.delete_(); }, QStringLiteral("Usuń"));

        row(
            "en reference_board_limit_message", "en", [](const S &s) { return s.reference_board_limit_message(50); },
            QStringLiteral("You can add up to 50 images. Remove some to free space."));
        row(
            "pl reference_board_limit_message", "pl", [](const S &s) { return s.reference_board_limit_message(50); },
            QStringLiteral("Możesz dodać maksymalnie 50 obrazków. Usuń coś, aby zwolnić miejsce."));
        row(
            "pl bulk_operation_message with Polish words", "pl",
            [](const S &s) {
                return s.bulk_operation_message(s.bulk_current_month(), QStringLiteral("3"), s.bulk_action_closed());
            },
            QStringLiteral("Pomyślnie zamknięto 3 zleceń z okresu: Ten miesiąc"));
        row(
            "en options_migrate_directory_result", "en",
            [](const S &s) { return s.options_migrate_directory_result(3, 2); },
            QStringLiteral("Updated 3 order folders and 2 clients."));
        row(
            "pl options_migrate_directory_result", "pl",
            [](const S &s) { return s.options_migrate_directory_result(3, 2); },
            QStringLiteral("Zmieniono 3 katalogów zleceń i 2 klientów."));
        row(
            "en dpi_calculatorwarning", "en",
            [](const S &s) {
                return s.dpi_calculatorwarning(QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("100"));
            },
            QStringLiteral(
                "Warning! In most cases, prints over 500 cm are printed at a 1:10 scale, so your file should "
                "have dimensions 60x30 cm and a resolution of 100 dpi"));
        row(
            "en format_size_calculatoropen_templatesuccess", "en",
            [](const S &s) {
                return s.format_size_calculatoropen_templatesuccess(QStringLiteral("A4"), QStringLiteral(".pdf"));
            },
            QStringLiteral("Template created: Template_A4.pdf Save a copy to your location"));
        row(
            "en label_order_number_archived", "en",
            [](const S &s) { return s.label_order_number_archived(QStringLiteral("12")); },
            QStringLiteral("Order No: 12 ARCHIVE"));
        row(
            "pl label_order_number_archived", "pl",
            [](const S &s) { return s.label_order_number_archived(QStringLiteral("12")); },
            QStringLiteral("Numer: 12 ARCHIWUM"));
        row(
            "en drop_files_conflict_description", "en",
            [](const S &s) { return s.drop_files_conflict_description(QStringLiteral("report.pdf")); },
            QStringLiteral("A file named \"report.pdf\" already exists in this folder. Choose an action."));
        row(
            "pl drop_files_conflict_description", "pl",
            [](const S &s) { return s.drop_files_conflict_description(QStringLiteral("report.pdf")); },
            QStringLiteral("Plik „report.pdf” już znajduje się w tym folderze. Wybierz, co zrobić."));
        // The German catalog leaves the three texts of a failed folder creation to English.
        row(
            "de add_order_disk_access_title, English", "de", [](const S &s) { return s.add_order_disk_access_title(); },
            QStringLiteral("Disk access error"));
        row(
            "de add_order_disk_access_message, English", "de",
            [](const S &s) { return s.add_order_disk_access_message(); },
            QStringLiteral("Could not access the directory."));
        row(
            "de add_order_directory_access_title, English", "de",
            [](const S &s) { return s.add_order_directory_access_title(); }, QStringLiteral("No directory access"));
        row(
            "de bulk_operation_message, the count first", "de",
            [](const S &s) {
                return s.bulk_operation_message(s.bulk_current_month(), QStringLiteral("4"), s.bulk_action_closed());
            },
            QStringLiteral("Erfolgreich 4 Aufträge aus dem Zeitraum Dieser Monat geschlossen"));
        row(
            "de stats_late_orders, two lines", "de", [](const S &s) { return s.stats_late_orders(); },
            QStringLiteral("Nach Ablauf \nder Deadline gesendet"));
        row(
            "pl order_success_message takes any value", "pl",
            [](const S &s) { return s.order_success_message(QVariant(QStringLiteral("/Zlecenia/ACME"))); },
            QStringLiteral("Zlecenie zostało zapisane i katalog utworzony w: /Zlecenia/ACME"));
    }
    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        QCOMPARE(text(S::load(locale)), expected);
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
        QTest::newRow("de_AT") << "de_AT"
                               << "de_AT" << QLocale::German << QStringLiteral("Datenbank wiederhergestellt");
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
        QTest::newRow("de 1") << "de" << 1 << QStringLiteral("%1 Datei im Auftragsordner gespeichert.");
        for (int count : {0, 12})
            QTest::addRow("de %d", count)
                << "de" << count << QStringLiteral("%1 Dateien im Auftragsordner gespeichert.");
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
