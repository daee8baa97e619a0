#include "app/l10n/catalog_registry.h"
#include "app/l10n/message_format.h"
#include "app/l10n/message_lookup.h"
#include "app/l10n/plural_rules.h"
#include "app/l10n/s.h"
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
#include <functional>
#include <memory>

using namespace quorvel::app;

// One text of the accessor, with its arguments already chosen.
using Text = std::function<QString(const S &)>;
Q_DECLARE_METATYPE(Text)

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

    // The French texts that the screens rely on to the character: blanks before the colon and after it, line
    // breaks, the order of the arguments, accents.
    void frenchTexts_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, Text text, const QString &expected) {
            QTest::newRow(name) << text << expected;
        };
        row(
            "label_price", [](const S &s) { return s.label_price(); }, QStringLiteral("Prix : "));
        row(
            "label_date", [](const S &s) { return s.label_date(); }, QStringLiteral("Date : "));
        row(
            "label_orderer", [](const S &s) { return s.label_orderer(); }, QStringLiteral("Donneur d'ordre : "));
        row(
            "dimension width", [](const S &s) { return s.format_size_calculatordimension_width(); },
            QStringLiteral("Largeur : "));
        row(
            "storage status prefix", [](const S &s) { return s.options_storage_status_prefix(); },
            QStringLiteral("Statut : "));
        row(
            "main screen sentence, two blanks and a leading one",
            [](const S &s) {
                return s.main_screenselect_client() + u'|' + s.main_screenadd_client() + u'|' +
                       s.main_screennew_client();
            },
            QStringLiteral("Choisissez un client dans votre liste ou  |ajoutez +| un nouveau"));
        row(
            "two-key title", [](const S &s) { return s.main_screencreate_new() + u' ' + s.main_screenorder(); },
            QStringLiteral("Nouvelle commande."));
        row(
            "stats_late_orders", [](const S &s) { return s.stats_late_orders(); },
            QStringLiteral("Envoyées après\nl'échéance"));
        row(
            "toggle html", [](const S &s) { return s.text_cleaner_toggle_html(); }, QStringLiteral("Format\nHTML"));
        row(
            "toggle line breaks", [](const S &s) { return s.text_cleaner_toggle_linebreaks(); },
            QStringLiteral("Supprimer les sauts\nau milieu des phrases"));
        row(
            "toggle tabs", [](const S &s) { return s.text_cleaner_toggle_tabs(); },
            QStringLiteral("Supprimer\nles tabulations"));
        row(
            "calendar_day_wed", [](const S &s) { return s.calendar_day_wed(); }, QStringLiteral("Me"));
        row(
            "savePdfToClientDocs", [](const S &s) { return s.savePdfToClientDocs(); },
            QStringLiteral("Enregistrer le PDF dans le dossier _Docs du client"));
        row(
            "show_badges_tooltip", [](const S &s) { return s.show_badges_tooltip(); },
            QStringLiteral("Indicateurs visuels de la progression de l'objectif mensuel (25%, 50%, 75%, 100%)."));
        row(
            "dpi_calculator300", [](const S &s) { return s.dpi_calculator300(); },
            QStringLiteral("Dimensions en px, 300 dpi :"));
        row(
            "duplicate_question, familiar", [](const S &s) { return s.duplicate_question(); },
            QStringLiteral("Souhaites-tu dupliquer la commande avec son contenu ?"));
        row(
            "sub_slogan5", [](const S &s) { return s.sub_slogan5(); }, QStringLiteral("Chaos : 0 aussi."));
        row(
            "one day ago", [](const S &s) { return s.acceptance_statusdays_agoone(); },
            QStringLiteral("il y a 1 jour"));
        row(
            "days ago, the number inside", [](const S &s) { return s.acceptance_statusdays_agoother(3); },
            QStringLiteral("il y a 3 jours"));
        row(
            "dimensions label",
            [](const S &s) { return s.format_size_calculatordimensions_label(QStringLiteral("A4")); },
            QStringLiteral("DIMENSIONS DU FORMAT A4 :"));
        row(
            "dimensions label without a format",
            [](const S &s) { return s.format_size_calculatordimensions_label(QString()); },
            QStringLiteral("DIMENSIONS DU FORMAT  :"));
        row(
            "update title", [](const S &s) { return s.update_dialog_title(QStringLiteral("2.4.1")); },
            QStringLiteral("Quorvel 2.4.1 est disponible"));
        row(
            "more issues", [](const S &s) { return s.order_folder_migration_more_issues(3); },
            QStringLiteral("...et 3 de plus"));
        row(
            "invalid picture",
            [](const S &s) { return s.reference_board_invalid_file_message(QStringLiteral("notes.txt")); },
            QStringLiteral("Impossible de charger notes.txt. Seuls les fichiers image sont pris en charge."));
        row(
            "bulk message: count, action, then period",
            [](const S &s) {
                return s.bulk_operation_message(s.bulk_current_month(), QStringLiteral("3"), s.bulk_action_closed());
            },
            QStringLiteral("3 commandes ont été fermées avec succès pour la période : Ce mois-ci"));
        row(
            "order fallback, empty id", [](const S &s) { return s.advanced_stats_order_fallback(QString()); },
            QStringLiteral("Commande "));
        row(
            "order number and description",
            [](const S &s) { return s.command_centerordernumber(QStringLiteral("12"), QStringLiteral("Affiche")); },
            QStringLiteral("N° : 12, Affiche"));
        row(
            "dpi warning, three arguments in order",
            [](const S &s) {
                return s.dpi_calculatorwarning(QStringLiteral("60.00"), QStringLiteral("30.00"), QStringLiteral("100"));
            },
            QStringLiteral("Attention ! Dans la plupart des cas, les impressions de plus de 500 cm sont imprimées à "
                           "l'échelle 1:10 ; votre fichier doit donc mesurer 60.00x30.00 cm avec une résolution de "
                           "100 dpi"));
        row(
            "template name and extension together",
            [](const S &s) {
                return s.format_size_calculatoropen_templatesuccess(QStringLiteral("A4"), QStringLiteral(".pdf"));
            },
            QStringLiteral("Modèle créé : Template_A4.pdf Enregistrez-en une copie à l'emplacement de votre choix"));
        row(
            "migrated folders and clients", [](const S &s) { return s.options_migrate_directory_result(3, 2); },
            QStringLiteral("Mise à jour de 3 dossiers de commandes et de 2 clients."));
        row(
            "rgb", [](const S &s) { return s.color_sampler_tool_history_rgb(QStringLiteral("12, 34, 56")); },
            QStringLiteral("RVB : 12, 34, 56"));
        row(
            "pomodoro", [](const S &s) { return s.pomodoroSesja(2); }, QStringLiteral("Session Pomodoro : 2"));
        row(
            "saving error", [](const S &s) { return s.bladPodczasZapisu(QStringLiteral("disque plein")); },
            QStringLiteral("Erreur lors de l'enregistrement : disque plein"));
    }
    void frenchTexts()
    {
        QFETCH(Text, text);
        QFETCH(QString, expected);
        QCOMPARE(text(S::load(QStringLiteral("fr"))), expected);
        S::load(QStringLiteral("en"));
    }

    // French counts 0 and 1 in the singular; every other count, a million too, takes the plural form.
    void frenchPlural_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString one = QStringLiteral("%1 fichier enregistré dans le dossier de la commande.");
        const QString other = QStringLiteral("%1 fichiers enregistrés dans le dossier de la commande.");
        QTest::newRow("0") << 0 << one.arg(0);
        QTest::newRow("1") << 1 << one.arg(1);
        QTest::newRow("2") << 2 << other.arg(2);
        QTest::newRow("15") << 15 << other.arg(15);
        QTest::newRow("1000000") << 1000000 << other.arg(1000000);
    }
    void frenchPlural()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(S::load(QStringLiteral("fr")).drop_files_saved_message_with_count(count), expected);
        S::load(QStringLiteral("en"));
    }

    // A French text equal to the English one is a word that both languages write alike, or a text that every
    // language keeps (the Polish contract templates and their notices); anything else is a row left untranslated.
    void frenchTextsThatEnglishShares()
    {
        const auto english = readCatalog(QStringLiteral("en"), nullptr);
        const auto french = readCatalog(QStringLiteral("fr"), nullptr);
        QVERIFY(english && french);
        QStringList same;
        for (auto it = english->messages().begin(); it != english->messages().end(); ++it) {
            const MessageLookup::Message *message = french->message(it.key());
            if (message && message->templates() == it.value().templates())
                same.append(it.key());
        }
        same.sort();
        const QStringList expected{
            QStringLiteral("add_client_contract_cooperation"),
            QStringLiteral("add_client_contract_work"),
            QStringLiteral("add_client_contracts_disclaimer"),
            QStringLiteral("add_client_contracts_title"),
            QStringLiteral("add_client_snackbar1"),
            QStringLiteral("add_clientinputnotes"),
            QStringLiteral("advanced_stats_client_unknown"),
            QStringLiteral("advanced_stats_pdf_column_app"),
            QStringLiteral("bridge_search_title"),
            QStringLiteral("calendar_day_sat"),
            QStringLiteral("chip_budget_minutes"),
            QStringLiteral("common_ok_title"),
            QStringLiteral("data"),
            QStringLiteral("database_recovery_dialog_action_close"),
            QStringLiteral("dpi_calculatortitle2"),
            QStringLiteral("edit_price_invalid_title"),
            QStringLiteral("format_size_calculatorpopular_formats"),
            QStringLiteral("missing_directory_dialog_action"),
            QStringLiteral("opcje"),
            QStringLiteral("opis"),
            QStringLiteral("options_db_header_actions"),
            QStringLiteral("options_migrate_directory_dialog_cta"),
            QStringLiteral("optionstitle"),
            QStringLiteral("order_folder_format_segment_date"),
            QStringLiteral("order_folder_format_segment_description"),
            QStringLiteral("pdf_exportsnackbarinfotitle"),
            QStringLiteral("text_limit_count"),
            QStringLiteral("zamawiajacy"),
        };
        QCOMPARE(same, expected);
    }

    // No language but Polish holds a text equal to the Polish one (a Polish text left in another catalog shows the
    // user a language they did not choose), unless the row is on this list: a name, a word that the languages write
    // alike, or a text the program keeps in Polish in every language.
    void noOtherLanguageHoldsAPolishText()
    {
        static const QHash<QString, QString> allowed{
            // The contract templates are Polish documents: their list and notice stay Polish.
            {QStringLiteral("add_client_contract_cooperation"), QStringLiteral("a Polish contract template")},
            {QStringLiteral("add_client_contract_work"), QStringLiteral("a Polish contract template")},
            {QStringLiteral("add_client_contracts_disclaimer"), QStringLiteral("a Polish contract template")},
            {QStringLiteral("add_client_contracts_title"), QStringLiteral("a Polish contract template")},
            {QStringLiteral("bridge_search_title"), QStringLiteral("a product's name")},
            {QStringLiteral("chip_budget_minutes"), QStringLiteral("numbers and the unit min")},
            {QStringLiteral("chip_start_label"), QStringLiteral("Start is the same word")},
            {QStringLiteral("color_sampler_tool_history_rgb"), QStringLiteral("the name RGB")},
            {QStringLiteral("command_centeradd_notewarning1"), QStringLiteral("Info is the same word")},
            {QStringLiteral("command_centerorderdeadline"), QStringLiteral("Deadline is the same word")},
            {QStringLiteral("common_ok_title"), QStringLiteral("OK is the same word")},
            {QStringLiteral("database_recovery_dialog_action_close"), QStringLiteral("OK is the same word")},
            {QStringLiteral("directory"), QStringLiteral("Folder is the same word")},
            {QStringLiteral("dpi_calculatortitle2"), QStringLiteral("the name DPI")},
            {QStringLiteral("edit_price_invalid_title"), QStringLiteral("Info is the same word")},
            {QStringLiteral("label_deadline"), QStringLiteral("Deadline is the same word")},
            {QStringLiteral("label_deadline_add"), QStringLiteral("Deadline is the same word")},
            {QStringLiteral("missing_directory_dialog_action"), QStringLiteral("OK is the same word")},
            {QStringLiteral("options_migrate_directory_dialog_cta"), QStringLiteral("OK is the same word")},
            {QStringLiteral("options_storage_status_prefix"), QStringLiteral("Status is the same word")},
            {QStringLiteral("order_confirmation_deadline"), QStringLiteral("Deadline is the same word")},
            {QStringLiteral("pdf_exportsnackbarinfotitle"), QStringLiteral("Info is the same word")},
            {QStringLiteral("snackbarinfotitle"), QStringLiteral("Info is the same word")},
            {QStringLiteral("text_cleaner_toggle_html"), QStringLiteral("Format and the name HTML")},
            {QStringLiteral("text_limit_count"), QStringLiteral("numbers only")},
        };
        const auto polish = readCatalog(QStringLiteral("pl"), nullptr);
        QVERIFY(polish);
        QStringList found;
        QSet<QString> used;
        for (const QString &language :
             {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es")}) {
            const auto catalog = readCatalog(language, nullptr);
            QVERIFY(catalog);
            for (auto it = catalog->messages().begin(); it != catalog->messages().end(); ++it) {
                const MessageLookup::Message *same = polish->message(it.key());
                if (!same || same->templates() != it.value().templates())
                    continue;
                if (allowed.contains(it.key()))
                    used.insert(it.key());
                else
                    found.append(language + u':' + it.key());
            }
        }
        found.sort();
        QCOMPARE(found, QStringList());
        // The list names only rows that need it.
        QStringList unused;
        for (auto it = allowed.begin(); it != allowed.end(); ++it)
            if (!used.contains(it.key()))
                unused.append(it.key());
        QCOMPARE(unused, QStringList());
    }

    // French sets a blank before ":", "!", "?" and ";" (a colon between digits, as in "1:10", and the smiley ":)"
    // excepted), and never a second one.
    void frenchBlankBeforePunctuation()
    {
        const auto french = readCatalog(QStringLiteral("fr"), nullptr);
        QVERIFY(french);
        static const QRegularExpression mark(QStringLiteral(R"([:!?;])"));
        QStringList faults;
        for (auto it = french->messages().begin(); it != french->messages().end(); ++it) {
            if (it.key().startsWith(QStringLiteral("add_client_contract")) ||
                it.key() == QStringLiteral("add_client_rating_error"))
                continue; // kept in Polish
            for (const QString &text : it.value().templates()) {
                for (const QRegularExpressionMatch &match : mark.globalMatch(text)) {
                    const qsizetype at = match.capturedStart();
                    const QChar before = at > 0 ? text.at(at - 1) : QChar();
                    const QChar after = at + 1 < text.size() ? text.at(at + 1) : QChar();
                    const bool betweenDigits = before.isDigit() && after.isDigit();
                    const bool smiley = text.at(at) == u':' && after == u')';
                    const bool oneBlank = before == u' ' && (at < 2 || text.at(at - 2) != u' ');
                    if (!betweenDigits && !smiley && !oneBlank)
                        faults.append(it.key() + QStringLiteral(": ") + text);
                }
            }
        }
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
        fixed("options_launch_at_startup_tooltip", u"Quorvel automatisch direkt nach dem Anmelden am Desktop starten.");
        fixed("options_migrate_directory_dialog_body",
              u"Kopiere den Orders-Ordner zuerst selbst auf das andere Laufwerk (ein eingehängtes Volume, z. B. einen "
              u"USB-Datenträger). Klicke dann auf OK und wähle die Kopie oder den Ordner des Laufwerks, der sie "
              u"enthält. Quorvel prüft die Kopie und lässt die gespeicherten Auftrags- und Kundenordner auf sie "
              u"zeigen; nichts wird verschoben oder gelöscht.");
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
        fixed("storage_health_no_access_description",
              u"Das System hat den Zugriff auf den ausgewählten Ordner verweigert. "
              u"Wähle ihn erneut oder prüfe seine Berechtigungen.");
        fixed("optionsopen_in_bridgetooltip", u"Adobe Bridge anstelle des Dateimanagers des Systems verwenden");
        fixed("options_db_backup_dir_tooltip",
              u"Wähle, wo Backups gespeichert werden (z. B. externe Festplatte, Netzwerkfreigabe oder ein Ordner, den "
              u"dein Cloud-Client synchronisiert, etwa Nextcloud).");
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
        fixed("drag_buttondashboard", u"Referenzboard");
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

    // The Spanish texts whose wording, blanks, line breaks, punctuation or order of arguments the screens rely on,
    // read through the accessor as a screen reads them.
    void spanishTexts_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, Text text, const QString &expected) {
            QTest::newRow(name) << text << expected;
        };
        const QString period = QStringLiteral("Este mes");
        row(
            "bulk_operation_message: action, count, period",
            [period](const S &s) {
                return s.bulk_operation_message(period, QStringLiteral("5"), s.bulk_action_closed());
            },
            QStringLiteral("Se cerraron exitosamente 5 pedidos del período: Este mes"));
        row(
            "bulk_operation_message, opened",
            [period](const S &s) {
                return s.bulk_operation_message(period, QStringLiteral("2"), s.bulk_action_opened());
            },
            QStringLiteral("Se abrieron exitosamente 2 pedidos del período: Este mes"));
        row(
            "dpi_calculatorwarning: width, height, dpi",
            [](const S &s) {
                return s.dpi_calculatorwarning(QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("100"));
            },
            QStringLiteral("¡Advertencia! En la mayoría de los casos, las impresiones de más de 500 cm se imprimen a "
                           "escala 1:10, por lo que tu archivo debe tener dimensiones 60x30 cm y una resolución de "
                           "100 dpi"));
        row(
            "format_size_calculatoropen_templatesuccess: name and extension as one word",
            [](const S &s) {
                return s.format_size_calculatoropen_templatesuccess(QStringLiteral("A4"), QStringLiteral(".pdf"));
            },
            QStringLiteral("Plantilla creada: Plantilla_A4.pdf Guarda una copia en tu ubicación"));
        row(
            "options_migrate_directory_result", [](const S &s) { return s.options_migrate_directory_result(12, 3); },
            QStringLiteral("Se actualizaron 12 carpetas de pedidos y 3 clientes."));
        row(
            "command_centerordernumber",
            [](const S &s) { return s.command_centerordernumber(QVariant(14), QVariant(QStringLiteral("Cartel"))); },
            QStringLiteral("No: 14, Cartel"));
        row(
            "advanced_stats_order_fallback keeps its blank",
            [](const S &s) { return s.advanced_stats_order_fallback(QVariant(QString())); }, QStringLiteral("Pedido "));
        row(
            "order_folder_migration_more_issues, three full stops",
            [](const S &s) { return s.order_folder_migration_more_issues(3); }, QStringLiteral("...y 3 más"));
        row(
            "acceptance_statusdays_agoother", [](const S &s) { return s.acceptance_statusdays_agoother(4); },
            QStringLiteral("hace 4 días"));
        row(
            "reference_board_limit_message", [](const S &s) { return s.reference_board_limit_message(50); },
            QStringLiteral("Puedes añadir un máximo de 50 imágenes. Elimina alguna para liberar espacio."));
        row(
            "update_dialog_title", [](const S &s) { return s.update_dialog_title(QStringLiteral("2.1")); },
            QStringLiteral("Quorvel 2.1 está disponible"));
        row(
            "the three deadline texts read alike",
            [](const S &s) {
                const QString date = QStringLiteral("12.03.2026");
                const QString text = s.label_deadline(date);
                return text == s.command_centerorderdeadline(date) && text == s.order_confirmation_deadline(date)
                           ? text
                           : QString();
            },
            QStringLiteral("Fecha límite: 12.03.2026"));
        row(
            "drop_files_conflict_description, guillemets without blanks",
            [](const S &s) { return s.drop_files_conflict_description(QStringLiteral("informe.pdf")); },
            QStringLiteral("Un archivo llamado «informe.pdf» ya existe en esta carpeta. Elige una acción."));
        row(
            "order_remove_statement_inclusion_prompt, guillemets with blanks",
            [](const S &s) { return s.order_remove_statement_inclusion_prompt(); },
            QStringLiteral("¿Quitar el estado « facturado »?"));
        row(
            "label_price before a price", [](const S &s) { return s.label_price() + QStringLiteral("120 €"); },
            QStringLiteral("Precio: 120 €"));
        row(
            "main_screen sentence",
            [](const S &s) {
                return s.main_screenselect_client() + s.main_screenadd_client() + s.main_screennew_client();
            },
            QStringLiteral("Selecciona un cliente de la lista o agrega + uno nuevo."));
        row(
            "two-line heading of the formats",
            [](const S &s) {
                return s.format_size_calculatortitle() + u'|' + s.format_size_calculatorpopular_formats();
            },
            QStringLiteral("Formatos|Populares."));
        row(
            "two-line heading of the colour sampler",
            [](const S &s) { return s.color_sampler_tool_title_line1() + u'|' + s.color_sampler_tool_title_line2(); },
            QStringLiteral("Selector|de Color."));
        row(
            "stats_late_orders, two lines", [](const S &s) { return s.stats_late_orders(); },
            QStringLiteral("Enviado después\nde la fecha límite"));
        row(
            "text_cleaner_toggle_linebreaks, a blank before the break",
            [](const S &s) { return s.text_cleaner_toggle_linebreaks(); },
            QStringLiteral("Unir líneas \nde una frase"));
        row(
            "text_cleaner_toggle_html", [](const S &s) { return s.text_cleaner_toggle_html(); },
            QStringLiteral("Formato\nHTML"));
        row(
            "missing_directory_searching, the ellipsis character",
            [](const S &s) { return s.missing_directory_searching(); },
            QStringLiteral("Buscando la carpeta del pedido…"));
        row(
            "monthly_statistics_exporting, three full stops",
            [](const S &s) { return s.monthly_statistics_exporting(); }, QStringLiteral("Exportando..."));
        row(
            "sub_slogan7", [](const S &s) { return s.sub_slogan7(); }, QStringLiteral("Sinceramente… se siente bien."));
        row(
            "options_storage_bookmark_problem keeps the English word",
            [](const S &s) { return s.options_storage_bookmark_problem(); }, QStringLiteral("Bookmark: Problema"));
        row(
            "calendar_day_sat", [](const S &s) { return s.calendar_day_sat(); }, QStringLiteral("Sá"));
        row(
            "calendar_month_september", [](const S &s) { return s.calendar_month_september(); },
            QStringLiteral("Septiembre"));
        row(
            "delete, a keyword", [](const S &s) { return s.delete_(); }, QStringLiteral("Eliminar"));
        row(
            "add_clientinputnip", [](const S &s) { return s.add_clientinputnip(); }, QStringLiteral("NIF/CIF"));
        row(
            "savePdfToClientDocs keeps the folder's name", [](const S &s) { return s.savePdfToClientDocs(); },
            QStringLiteral("Guardar el PDF en la carpeta _Docs del cliente"));
        row(
            "options_launch_at_startup", [](const S &s) { return s.options_launch_at_startup(); },
            QStringLiteral("Iniciar Quorvel al arrancar"));
        row(
            "pricing_half_hour_subtitle", [](const S &s) { return s.pricing_half_hour_subtitle(); },
            QStringLiteral("Desactiva para redondear a horas completas (61 min = 2 h)."));
        row(
            "options_db_password_warning, informal", [](const S &s) { return s.options_db_password_warning(); },
            QStringLiteral("Nota: si olvidas la contraseña, no podrás recuperar las copias cifradas."));
        row(
            "note_overdue_suffix", [](const S &s) { return s.note_overdue_suffix(); },
            QStringLiteral("(fuera de plazo)"));
        // The plural message: 1 alone is "one"; Spanish singles out no zero or two, and a million is "many", which
        // this message gives the form "other".
        for (const int count : {1, 0, 2, 5, 1000000}) {
            QTest::addRow("drop_files_saved_message_with_count %d", count)
                << Text([count](const S &s) { return s.drop_files_saved_message_with_count(count); })
                << (count == 1 ? QStringLiteral("Se guardó 1 archivo en la carpeta del pedido.")
                               : QStringLiteral("Se guardaron %1 archivos en la carpeta del pedido.").arg(count));
        }
    }
    void spanishTexts()
    {
        QFETCH(Text, text);
        QFETCH(QString, expected);
        const S s = S::load(QStringLiteral("es"));
        QCOMPARE(text(s), expected);
        S::load(QStringLiteral("en"));
    }

    // Every Spanish entry is Spanish text of its own: none is empty, and only the rows that keep an English word
    // (an error title, OK, a product's name) read as the English ones do.
    void spanishLeavesNothingEnglish()
    {
        const auto spanish = readCatalog(QStringLiteral("es"), nullptr);
        const auto english = readCatalog(QStringLiteral("en"), nullptr);
        QVERIFY(spanish && english);
        QStringList sameAsEnglish;
        for (auto it = spanish->messages().begin(); it != spanish->messages().end(); ++it) {
            for (const QString &text : it.value().templates())
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable(it.key()));
            const MessageLookup::Message *other = english->message(it.key());
            if (other && !it.value().isFunction && it.value().text == other->text)
                sameAsEnglish.append(it.key());
        }
        sameAsEnglish.sort();
        const QStringList expected{
            "advanced_stats_pdf_column_app",
            "bridge_search_title",
            "bulk_error_title",
            "common_error_title",
            "common_ok_title",
            "dpi_calculatortitle2",
            "duplicate_error_title",
            "format_size_calculatorsnackbarerrortitle",
            "missing_directory_dialog_action",
            "options_migrate_directory_dialog_cta",
            "options_storage_bookmark_ok",
            "options_storage_bookmark_unknown",
            "pdf_exportsnackbarerrortitle",
            "pdf_generation_error_title",
            "screenshot_error_title",
            "snackbarerrortitle",
        };
        QCOMPARE(sameAsEnglish, expected);
    }
};

QUORVEL_TEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
