#include "app/l10n/catalog_registry.h"
#include "app/l10n/message_format.h"
#include "app/l10n/message_lookup.h"
#include "app/l10n/plural_rules.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace quorvel::app;

namespace {

QByteArray catalogFile(const QString &name)
{
    QFile file(CatalogRegistry::catalogFolder() + u'/' + name + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::shared_ptr<const MessageLookup> readCatalog(const QString &name, QStringList *problems)
{
    QFile file(CatalogRegistry::catalogFolder() + u'/' + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return MessageLookup::fromJson(name, file.readAll(), problems);
}

// The argument indexes of a template, sorted.
QList<int> argumentsOf(const QString &pattern)
{
    QList<int> indexes = MessageFormat::placeholders(pattern);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// How the accessor member of a key looks: a fixed text, or a function whose every template uses the arguments
// 0 to n-1 once each; plural or not.
QString shapeOf(const MessageLookup::Message &message)
{
    if (!message.isFunction)
        return QStringLiteral("text");
    QStringList shape{message.forms.isEmpty() ? QStringLiteral("function") : QStringLiteral("plural")};
    for (const QString &pattern : message.templates()) {
        QStringList indexes;
        for (int index : argumentsOf(pattern))
            indexes.append(QString::number(index));
        shape.append(u'[' + indexes.join(u',') + u']');
    }
    shape.removeDuplicates();
    return shape.join(u' ');
}

// The number of arguments that the accessor member of each key with arguments takes: the arguments the English
// catalog declares, from which the accessor is generated.
QHash<QString, int> accessorArgumentCounts()
{
    QHash<QString, int> counts;
    const QJsonObject english = QJsonDocument::fromJson(catalogFile(QStringLiteral("en"))).object();
    for (auto it = english.begin(); it != english.end(); ++it) {
        if (it.value().isObject())
            counts.insert(it.key(), int(it.value().toObject().value(u"arguments").toArray().size()));
    }
    return counts;
}

// The categories that the plural rule of a language gives to the counts 0 to 1000.
QSet<PluralCategory> categoriesIn(const QString &localeName)
{
    QSet<PluralCategory> categories;
    for (int count = 0; count <= 1000; ++count)
        categories.insert(PluralRules::categoryOf(localeName, count));
    return categories;
}

// The members that the program's sources call on an accessor: on a variable or parameter of type S, or right on
// S::of(), S::current() or S::load(). Names that are not members of S cannot be calls on S and are left out by the
// caller.
QSet<QString> membersCalledOnS(const QString &folder, int *filesSeen)
{
    static const QRegularExpression declared(QStringLiteral(R"(\bS\s*&?\s+(\w+)\s*[=;,)({])"));
    static const QRegularExpression assigned(QStringLiteral(R"(\b(\w+)\s*=\s*S::(?:of|current|load)\s*\()"));
    static const QRegularExpression chained(
        QStringLiteral(R"(\bS::(?:of|current|load)\s*\([^()]*\)\s*\.\s*(\w+)\s*\()"));
    QSet<QString> members;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++*filesSeen;
        const QString source = QString::fromUtf8(file.readAll());
        QSet<QString> variables;
        for (const QRegularExpression *pattern : {&declared, &assigned}) {
            for (const QRegularExpressionMatch &match : pattern->globalMatch(source))
                variables.insert(match.captured(1));
        }
        for (const QString &variable : std::as_const(variables)) {
            const QRegularExpression call(QStringLiteral(R"(\b)") + QRegularExpression::escape(variable) +
                                          QStringLiteral(R"(\s*(?:\.|->)\s*(\w+)\s*\()"));
            for (const QRegularExpressionMatch &match : call.globalMatch(source))
                members.insert(match.captured(1));
        }
        for (const QRegularExpressionMatch &match : chained.globalMatch(source))
            members.insert(match.captured(1));
    }
    return members;
}

// The keys whose rows a language leaves out on purpose: the accessor shows their English texts.
QSet<QString> keysLeftToEnglish(const QString &localeName)
{
    if (localeName == u"de")
        return {QStringLiteral("add_order_directory_access_title"), QStringLiteral("add_order_disk_access_message"),
                QStringLiteral("add_order_disk_access_title")};
    return {};
}

// What is wrong with a catalog: a key of the English catalog that it lacks (unless its language leaves the key to
// English) or holds although its language leaves it to English or gives in another shape or with another
// number of arguments than the accessor member takes, a plural message without a form that its language uses, a key
// that English lacks, a replacement character in a text.
QStringList faultsOf(const MessageLookup &catalog, const MessageLookup &english)
{
    const QHash<QString, int> accessorArguments = accessorArgumentCounts();
    const QSet<PluralCategory> categories = categoriesIn(catalog.localeName());
    const QSet<QString> leftToEnglish = keysLeftToEnglish(catalog.localeName());
    QStringList faults;
    for (auto it = english.messages().begin(); it != english.messages().end(); ++it) {
        const MessageLookup::Message *message = catalog.message(it.key());
        if (leftToEnglish.contains(it.key())) {
            if (message)
                faults.append(it.key() + QStringLiteral(": has a row that its language leaves to English"));
            continue;
        }
        if (!message) {
            faults.append(it.key() + QStringLiteral(": missing"));
            continue;
        }
        if (shapeOf(*message) != shapeOf(it.value()))
            faults.append(
                QStringLiteral("%1: %2 where English has %3").arg(it.key(), shapeOf(*message), shapeOf(it.value())));
        const int arguments = accessorArguments.value(it.key(), 0);
        if (message->isFunction != accessorArguments.contains(it.key()) || message->argumentCount != arguments)
            faults.append(QStringLiteral("%1: takes %2 arguments where the accessor takes %3")
                              .arg(it.key())
                              .arg(message->argumentCount)
                              .arg(arguments));
        for (PluralCategory category : categories) {
            if (!message->forms.isEmpty() && !message->forms.contains(category)) {
                faults.append(it.key() + QStringLiteral(": lacks a plural form the language uses"));
                break;
            }
        }
    }
    for (auto it = catalog.messages().begin(); it != catalog.messages().end(); ++it) {
        if (!english.message(it.key()))
            faults.append(it.key() + QStringLiteral(": not in the English catalog"));
        for (const QString &text : it.value().templates()) {
            if (text.contains(QChar::ReplacementCharacter))
                faults.append(it.key() + QStringLiteral(": holds a replacement character"));
        }
    }
    faults.sort();
    return faults;
}

} // namespace

// Every built-in catalog answers every key of the English one with an entry of the same shape, and no other key.
class TestCatalogs : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CatalogRegistry::setCatalogFolderForTests(QString()); }

    void faultsOfAFaultyCatalog()
    {
        QTemporaryDir folder;
        const auto write = [&folder](const char *name, const QByteArray &json) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
        };
        QVERIFY(write("en.json", R"({
  "fixed": "Text",
  "missing": "Missing",
  "one": {"arguments": [{"name": "a", "type": "text"}], "text": "One {0}"},
  "two": {"arguments": [{"name": "a", "type": "text"}, {"name": "b", "type": "text"}], "text": "{1} and {0}"},
  "count": {"arguments": [{"name": "n", "type": "integer"}], "plural": {"one": "{0} file", "other": "{0} files"}}
})"));
        QVERIFY(write("pl.json", R"({
  "fixed": {"text": "Tekst {0}"},
  "one": "Jeden",
  "two": {"text": "{0} i {1}"},
  "count": {"plural": {"one": "{0} plik", "many": "{0} plików", "other": "{0} pliku"}},
  "extra": "Zb�dny"
})"));
        CatalogRegistry::setCatalogFolderForTests(folder.path());
        const auto english = readCatalog(QStringLiteral("en"), nullptr);
        const auto polish = readCatalog(QStringLiteral("pl"), nullptr);
        QVERIFY(english && polish);
        const QStringList expected{
            QStringLiteral("count: lacks a plural form the language uses"),
            QStringLiteral("extra: holds a replacement character"),
            QStringLiteral("extra: not in the English catalog"),
            QStringLiteral("fixed: function [0] where English has text"),
            QStringLiteral("fixed: takes 1 arguments where the accessor takes 0"),
            QStringLiteral("missing: missing"),
            QStringLiteral("one: takes 0 arguments where the accessor takes 1"),
            QStringLiteral("one: text where English has function [0]"),
        };
        QCOMPARE(faultsOf(*polish, *english), expected);
        QCOMPARE(faultsOf(*english, *english), QStringList());
    }

    // A key that a language leaves to English is no fault when the catalog lacks it, and a fault when it holds it.
    void faultsOfKeysLeftToEnglish()
    {
        QTemporaryDir folder;
        const auto write = [&folder](const char *name, const QByteArray &json) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
        };
        QVERIFY(write("en.json", R"({
  "fixed": "Text",
  "add_order_directory_access_title": "No directory access",
  "add_order_disk_access_title": "Disk access error"
})"));
        QVERIFY(write("de.json", R"({
  "fixed": "Text",
  "add_order_disk_access_title": "Fehler beim Festplattenzugriff"
})"));
        CatalogRegistry::setCatalogFolderForTests(folder.path());
        const auto english = readCatalog(QStringLiteral("en"), nullptr);
        const auto german = readCatalog(QStringLiteral("de"), nullptr);
        QVERIFY(english && german);
        QCOMPARE(
            faultsOf(*german, *english),
            QStringList{QStringLiteral("add_order_disk_access_title: has a row that its language leaves to English")});
    }

    void catalog_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList files = QDir(CatalogRegistry::catalogFolder()).entryList({QStringLiteral("*.json")});
        QVERIFY(files.contains(QStringLiteral("en.json")));
        QVERIFY(files.contains(QStringLiteral("pl.json")));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
    }
    void catalog()
    {
        QFETCH(QString, name);
        QVERIFY2(CatalogRegistry::catalogNames().contains(name), "a catalog that the program never loads");

        QStringList problems;
        const auto catalog = readCatalog(name, &problems);
        QVERIFY(catalog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        const auto english = readCatalog(QStringLiteral("en"), &problems);
        QVERIFY(english);

        const QStringList faults = faultsOf(*catalog, *english);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The German texts as the screens show them: fixed texts with their blanks, line breaks and typographic
    // characters, and every template with its arguments where German puts them (X1 is the accessor's first
    // argument, X2 its second, X3 its third).
    void germanTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const auto fixed = [](const char *key, const char16_t *text) {
            QTest::newRow(key) << QString::fromLatin1(key) << QStringList() << QString::fromUtf16(text);
        };
        const auto function = [](const char *key, int count, const char16_t *expected) {
            QStringList arguments;
            for (int i = 1; i <= count; ++i)
                arguments.append(QStringLiteral("X%1").arg(i));
            QTest::newRow(key) << QString::fromLatin1(key) << arguments << QString::fromUtf16(expected);
        };
        const auto called = [](const char *name, const char *key, const QStringList &arguments,
                               const char16_t *expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << arguments << QString::fromUtf16(expected);
        };
        fixed("options_contact_support_tooltip", u"Kontaktieren Sie den Quorvel-Support");
        fixed("options_directory_no_write_access", u"Quorvel hat keine Schreibberechtigung für das ausgewählte "
                                                   u"Verzeichnis. Bitte wähle einen anderen Ordner.");
        fixed("options_launch_at_startup", u"Beim Anmelden starten");
        fixed("options_launch_at_startup_tooltip", u"Quorvel automatisch direkt nach dem Anmelden bei macOS starten.");
        fixed(
            "options_migrate_directory_dialog_body",
            u"Kopiere den Orders-Ordner manuell auf das neue Laufwerk/Volume und wähle anschließend dieses Laufwerk "
            u"aus, damit Quorvel alle Pfade und Berechtigungen aktualisiert. Wenn alles erledigt ist, klicke auf OK.");
        fixed("options_storage_status_tooltip",
              u"Quorvel überwacht den Zugriff auf den Auftragsordner. Wenn das Laufwerk getrennt wird oder die Rechte "
              u"fehlen, erscheint hier eine Warnung.");
        fixed("optionshourly_ratetooltip",
              u"Quorvel bietet mehrere Preisoptionen – Festpreis, hier eingegebener Stundensatz oder ein individueller "
              u"Stundensatz für jeden Auftrag. Berücksichtigen Sie bei der Festlegung Ihres Stundensatzes Ihre "
              u"Erfahrung, Betriebskosten, Marktbedingungen und Projektspezifika. Passen Sie ihn an den Wert Ihrer "
              u"Arbeit an und decken Sie finanzielle Bedürfnisse ab");
        fixed("optionsmanage_folderstooltip",
              u"Quorvel erstellt automatisch Ordner für neue Aufträge. Sie können bis zu 10 benutzerdefinierte "
              u"Unterordner hinzufügen, die zusammen mit dem Hauptauftragsordner erstellt werden, z.B. Materialien, "
              u"Druck, Final, Fotos usw.");
        fixed("storage_health_error_description", u"Quorvel konnte den Auftragsordner nicht überprüfen. Versuche es "
                                                  u"erneut oder wähle einen anderen Speicherort.");
        fixed("acceptance_statusdays_agoone", u"vor 1 Tag");
        fixed("command_centeradd_notewarning", u"Sie können bis zu 7 Notizen hinzufügen");
        fixed("dpi_calculator300", u"Maße in px, 300 dpi:");
        fixed("dpi_calculatorinputwidth", u"Breite (cm)");
        fixed("dpi_calculatorinputheight", u"Höhe (cm)");
        fixed("options_db_auto_backup_tooltip",
              u"Die App erstellt ein Backup pro Tag und behält die letzten 5 Dateien. War der Computer aus, wird das "
              u"Backup beim nächsten Start erstellt.");
        fixed("optionsindividualfolders", u"Individuelle Unterverzeichnisse (max. 10)");
        fixed("optionsindividualfolderslimit", u"Du kannst bis zu 10 Unterordner hinzufügen.");
        fixed("order_folder_format_sorting_warning",
              u"Die Sortierung kann unchronologisch sein. Setze Auftragsnummer oder Datum (YYYY-MM-DD) als erstes "
              u"Element, um die Chronologie zu behalten.");
        fixed("pricing_half_hour_subtitle", u"Zum Aufrunden auf volle Stunden deaktivieren (61 Min = 2 Std.).");
        fixed("show_badges_tooltip",
              u"Visuelle Indikatoren für den monatlichen Zielfortschritt (25%, 50%, 75%, 100%).");
        fixed("missing_directory_not_found",
              u"Es wurde kein Ordner mit diesem Namen im konfigurierten Orders-Verzeichnis gefunden. Stelle sicher, "
              u"dass er nicht verschoben oder gelöscht wurde.");
        fixed("options_migrate_directory_button", u"Migration des Orders-Verzeichnisses");
        fixed("options_migrate_directory_tooltip", u"Wenn du den Orders-Ordner auf ein anderes Laufwerk verschoben "
                                                   u"hast, führe diese Migration aus, um die Pfade zu aktualisieren.");
        fixed("savePdfToClientDocs", u"PDF im _Docs-Ordner des Kunden speichern");
        fixed("stats_late_orders", u"Nach Ablauf \nder Deadline gesendet");
        fixed("text_cleaner_toggle_html", u"HTML-\nFormat");
        fixed("text_cleaner_toggle_linebreaks", u"Zeilenumbrüche\nim Satz entfernen");
        fixed("text_cleaner_toggle_tabs", u"Tabs\nentfernen");
        fixed("order_remove_statement_inclusion_prompt", u"Markierung „abgerechnet“ entfernen?");
        fixed("missing_directory_searching", u"Suche nach dem Auftragsordner…");
        fixed("bridge_search_searching", u"Suche Adobe Bridge...");
        fixed("field_price", u"Preis – Stundensatz, leer lassen");
        fixed("storage_health_no_access_description", u"macOS hat den Zugriff auf den ausgewählten Ordner verweigert. "
                                                      u"Wähle ihn erneut oder aktualisiere die Berechtigungen.");
        fixed("optionsopen_in_bridgetooltip", u"Adobe Bridge anstelle des System-Finders verwenden");
        fixed("options_db_backup_dir_tooltip",
              u"Wähle, wo Backups gespeichert werden (z. B. externe Festplatte/iCloud/Google-Drive-Ordner).");
        fixed("client_rating_warning", u"Ihre Kooperationsbewertung ist unterdurchschnittlich – berücksichtigen Sie "
                                       u"dies bei der Preisgestaltung.");
        fixed("slogan9", u"Nichts, woran wir dich erinnern müssen.");
        fixed("storage_health_ok_description", u"Du kannst neue Aufträge sicher speichern.");
        fixed("slogan5", u"Aufgaben: 0.");
        fixed("sub_slogan5", u"Chaos: auch 0.");
        fixed("sub_slogan9", u"Produktivität: 100%.");

        fixed("calendar_day_mon", u"Mo");
        fixed("calendar_day_wed", u"Mi");
        fixed("calendar_day_sun", u"So");
        fixed("calendar_month_march", u"März");
        fixed("calendar_month_may", u"Mai");
        fixed("calendar_month_december", u"Dezember");
        fixed("label_deadline_add", u"+ Deadline");
        fixed("drag_buttondashboard", u"Dashboard");
        fixed("czasomierz", u"Timer");

        function("acceptance_statusdays_agoother", 1, u"vor X1 Tagen");
        function("advanced_stats_order_fallback", 1, u"Auftrag X1");
        function("bladPodczasZapisu", 1, u"Fehler beim Speichern: X1");
        function("bridge_search_error", 1, u"Fehler bei der Dateiauswahl: X1");
        function("bulk_error_message", 1, u"Beim Aktualisieren der Aufträge ist ein Fehler aufgetreten: X1");
        function("bulk_operation_message", 3, u"Erfolgreich X2 Aufträge aus dem Zeitraum X1 X3");
        function("color_sampler_tool_copy_toast", 1, u"X1 wurde in die Zwischenablage kopiert");
        function("color_sampler_tool_history_rgb", 1, u"RGB: X1");
        function("command_centerorderdeadline", 1, u"Deadline: X1");
        function("command_centerordernumber", 2, u"Nr. X1, X2");
        function("database_recovery_content_with_backup", 1,
                 u"Datenbank fehlte oder war beschädigt. Wiederhergestellt aus Backup vom X1.");
        function("dpi_calculatorresult", 1, u"Empfohlene DPI: X1");
        function("dpi_calculatorwarning", 3,
                 u"Achtung! In den meisten Fällen werden Drucke über 500 cm im Maßstab 1:10 gedruckt, daher sollte "
                 u"Ihre Datei die Abmessungen X1xX2 cm und eine Auflösung von X3 dpi haben");
        function("drop_files_conflict_description", 1,
                 u"Eine Datei mit dem Namen \"X1\" existiert bereits in diesem Ordner. Wählen Sie eine Aktion.");
        function("duplicate_error_message", 1, u"Fehler beim Duplizieren des Auftrags: X1");
        function("duplicate_success_message", 1, u"Auftrag dupliziert. Neue Nummer: X1");
        function("format_size_calculatorcopy_success", 1, u"X1 in die Zwischenablage kopiert");
        function("format_size_calculatordimensions_label", 1, u"FORMATMASSE X1:");
        function("format_size_calculatoropen_templatesuccess", 2,
                 u"Vorlage erstellt: Template_X1X2 Speichern Sie eine Kopie an Ihrem Standort");
        function("format_size_calculatorsnackbarerrormessage", 1, u"Ein Fehler ist aufgetreten: X1");
        function("label_deadline", 1, u"Deadline: X1");
        function("label_order_number", 1, u"Auftrags-Nr. X1");
        function("label_order_number_archived", 1, u"Auftrags-Nr. X1 ARCHIV");
        function("missing_directory_found", 1, u"Ein Ordner mit diesem Namen wurde gefunden unter: X1");
        function("monthly_statisticserror", 1, u"Fehler: X1");
        function("note_accept_entry_with_deadline", 1, u"Akzeptiert (Deadline X1)");
        function("note_deadline_entry", 1, u"Deadline gesetzt auf X1");
        function("note_sent_entry_with_deadline", 1, u"Zur Genehmigung gesendet (Deadline X1)");
        function("options_db_backup_dir_set_error", 1, u"Backup-Ordner konnte nicht gesetzt werden: X1");
        function("options_db_backup_now_error", 1, u"Backup konnte nicht erstellt werden: X1");
        function("options_db_backup_now_saved", 1, u"Backup gespeichert: X1");
        function("options_db_import_error", 1, u"Backup konnte nicht importiert werden: X1");
        function("options_db_last_backup", 1, u"Letztes Backup: X1");
        function("options_migrate_directory_result", 2, u"Aktualisiert X1 Auftragsordner und X2 Kunden.");
        function("options_migrate_directory_success", 1, u"Neues Laufwerk gespeichert: X1");
        function("options_storage_selected_path", 1, u"Ausgewählter Pfad: X1");
        function("order_confirmation_deadline", 1, u"Fälligkeitsdatum: X1");
        function("order_confirmation_description", 1, u"Beschreibung: X1");
        function("order_confirmation_number", 1, u"Nummer: X1");
        function("order_confirmation_price", 1, u"Voraussichtliche Kosten: X1");
        function("order_folder_format_date_hint", 1, u"Beispieldatum gemäß deinem Format: X1");
        function("order_folder_format_part_label", 1, u"Teil X1");
        function("order_folder_migration_failed", 1, u"Fehler: X1");
        function("order_folder_migration_issue_prefix", 1, u"Auftrag X1");
        function("order_folder_migration_more_issues", 1, u"...und X1 weitere");
        function("order_folder_migration_ready", 1, u"Bereit: X1");
        function("order_folder_migration_renamed", 1, u"Umbenannt: X1");
        function("order_folder_migration_report_saved", 1, u"CSV-Bericht gespeichert unter: X1");
        function(
            "order_folder_migration_report_warning", 1,
            u"Dies benennt Ordner für X1 um und aktualisiert die Pfade in der Datenbank. Verknüpfte Dateien können "
            u"fehlschlagen, wenn sie auf alte Namen verweisen. Fahre nur fort, wenn du die Auswirkungen verstehst.");
        function("order_folder_migration_skipped", 1, u"Übersprungen: X1");
        function("order_success_message", 1, u"Der Auftrag wurde gespeichert und der Ordner erstellt unter: X1");
        function("orderfoldernot_found", 1, u"Der Ordner wurde ins Archiv verschoben oder existiert nicht: X1");
        function("pdf_exporterror", 1, u"Fehler beim Generieren der PDF: X1");
        function("pdf_exportsnackbarerrormessage", 1, u"Fehler beim Speichern der Datei: X1");
        function("pomodoroSesja", 1, u"Pomodoro-Sitzung: X1");
        function("reference_board_invalid_file_message", 1,
                 u"Datei X1 kann nicht geladen werden. Nur Bilddateien werden unterstützt.");
        function("reference_board_limit_message", 1,
                 u"Du kannst maximal X1 Bilder hinzufügen. Entferne etwas, um Platz zu schaffen.");
        function("update_dialog_never_confirm_message", 1,
                 u"Du siehst keine Erinnerungen zu Quorvel X1, bis eine neuere Version verfügbar ist.");
        function("update_dialog_title", 1, u"Quorvel X1 ist verfügbar");

        // As the callers call them.
        called("bulk_operation_message with a period, 4 and an action word", "bulk_operation_message",
               {QStringLiteral("Dieser Monat"), QStringLiteral("4"), QStringLiteral("geschlossen")},
               u"Erfolgreich 4 Aufträge aus dem Zeitraum Dieser Monat geschlossen");
        called("format_size_calculatordimensions_label without a format", "format_size_calculatordimensions_label",
               {QString()}, u"FORMATMASSE :");
        called("options_migrate_directory_result with 0 and 0", "options_migrate_directory_result",
               {QStringLiteral("0"), QStringLiteral("0")}, u"Aktualisiert 0 Auftragsordner und 0 Kunden.");
        called("dpi_calculatorwarning with the caller's numbers", "dpi_calculatorwarning",
               {QStringLiteral("12.50"), QStringLiteral("8.00"), QStringLiteral("1500")},
               u"Achtung! In den meisten Fällen werden Drucke über 500 cm im Maßstab 1:10 gedruckt, daher sollte Ihre "
               u"Datei die Abmessungen 12.50x8.00 cm und eine Auflösung von 1500 dpi haben");
        called("drop_files_conflict_description with report.pdf", "drop_files_conflict_description",
               {QStringLiteral("report.pdf")},
               u"Eine Datei mit dem Namen \"report.pdf\" existiert bereits in diesem Ordner. Wählen Sie eine Aktion.");
        called("reference_board_limit_message with 50", "reference_board_limit_message", {QStringLiteral("50")},
               u"Du kannst maximal 50 Bilder hinzufügen. Entferne etwas, um Platz zu schaffen.");
        called("acceptance_statusdays_agoother with 3", "acceptance_statusdays_agoother", {QStringLiteral("3")},
               u"vor 3 Tagen");
        called("update_dialog_title with a version", "update_dialog_title", {QStringLiteral("2.4.1")},
               u"Quorvel 2.4.1 ist verfügbar");
    }
    void germanTexts()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const auto german = readCatalog(QStringLiteral("de"), nullptr);
        QVERIFY(german);
        const MessageLookup::Message *message = german->message(key);
        QVERIFY(message);
        QCOMPARE(message->isFunction, !arguments.isEmpty());
        QCOMPARE(message->argumentCount, arguments.size());
        QCOMPARE(message->apply(arguments, german->localeName()), expected);
    }

    // The German plural message: the form "one" for exactly 1, the form "other" for every other count.
    void germanPlural_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1, one") << 1 << QStringLiteral("1 Datei im Auftragsordner gespeichert.");
        for (int count : {0, 2, 12, 21, 101})
            QTest::addRow("%d, other", count)
                << count << QStringLiteral("%1 Dateien im Auftragsordner gespeichert.").arg(count);
    }
    void germanPlural()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        const auto german = readCatalog(QStringLiteral("de"), nullptr);
        QVERIFY(german);
        const MessageLookup::Message *message = german->message(QStringLiteral("drop_files_saved_message_with_count"));
        QVERIFY(message);
        QCOMPARE(message->forms.size(), 2);
        QCOMPARE(message->apply({QString::number(count)}, german->localeName()), expected);
    }

    // Every key that the program's sources ask the accessor for is in every catalog.
    void keysUsedBySources_data() { catalog_data(); }
    void keysUsedBySources()
    {
        QFETCH(QString, name);
        const auto english = readCatalog(QStringLiteral("en"), nullptr);
        const auto catalog = readCatalog(name, nullptr);
        QVERIFY(english && catalog);

        const QDir root(QStringLiteral(QUORVEL_TESTS_DIR "/.."));
        int filesSeen = 0;
        QSet<QString> keys;
        for (const QString &folder : {QStringLiteral("app"), QStringLiteral("host")}) {
            for (const QString &member : membersCalledOnS(root.filePath(folder), &filesSeen)) {
                // A key that is a C++ keyword is reached through the member named with a trailing "_".
                const QString key = english->message(member) || !member.endsWith(u'_') ? member : member.chopped(1);
                if (english->message(key))
                    keys.insert(key);
            }
        }
        QVERIFY(filesSeen > 0);
        QVERIFY2(!keys.isEmpty(), "no call on the accessor found in the sources");

        const QSet<QString> leftToEnglish = keysLeftToEnglish(name);
        QStringList missing;
        for (const QString &key : std::as_const(keys)) {
            if (!catalog->message(key) && !leftToEnglish.contains(key))
                missing.append(key);
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

QUORVEL_TEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
