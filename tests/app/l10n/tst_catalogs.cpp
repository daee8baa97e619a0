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

// What is wrong with a catalog: a key of the English catalog that it lacks or gives in another shape or with another
// number of arguments than the accessor member takes, a plural message without a form that its language uses, a key
// that English lacks, a replacement character in a text.
QStringList faultsOf(const MessageLookup &catalog, const MessageLookup &english)
{
    const QHash<QString, int> accessorArguments = accessorArgumentCounts();
    const QSet<PluralCategory> categories = categoriesIn(catalog.localeName());
    QStringList faults;
    for (auto it = english.messages().begin(); it != english.messages().end(); ++it) {
        const MessageLookup::Message *message = catalog.message(it.key());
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

        QStringList missing;
        for (const QString &key : std::as_const(keys)) {
            if (!catalog->message(key))
                missing.append(key);
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
};

QUORVEL_TEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
