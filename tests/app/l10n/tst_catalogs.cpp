#include "app/l10n/catalog_registry.h"
#include "app/l10n/message_format.h"
#include "app/l10n/message_lookup.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

using namespace quorvel::app;

namespace {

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

} // namespace

// Every built-in catalog answers every key of the English one with an entry of the same shape, and no other key.
class TestCatalogs : public QObject {
    Q_OBJECT

private slots:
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

        QStringList faults;
        for (auto it = english->messages().begin(); it != english->messages().end(); ++it) {
            const MessageLookup::Message *message = catalog->message(it.key());
            if (!message)
                faults.append(it.key() + QStringLiteral(": missing"));
            else if (shapeOf(*message) != shapeOf(it.value()))
                faults.append(QStringLiteral("%1: %2 where English has %3")
                                  .arg(it.key(), shapeOf(*message), shapeOf(it.value())));
        }
        for (auto it = catalog->messages().begin(); it != catalog->messages().end(); ++it) {
            if (!english->message(it.key()))
                faults.append(it.key() + QStringLiteral(": not in the English catalog"));
            for (const QString &text : it.value().templates()) {
                if (text.contains(QChar::ReplacementCharacter))
                    faults.append(it.key() + QStringLiteral(": holds a replacement character"));
            }
        }
        faults.sort();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QUORVEL_TEST_MAIN(TestCatalogs)
#include "tst_catalogs.moc"
