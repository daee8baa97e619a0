#include "app/l10n/s.h"
#include "app/orders/folders/dropped_batch_copy.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel::app;
using quorvel::tests::await;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Every entry below the folder, relative, sorted.
QStringList tree(const QString &folder)
{
    QStringList entries;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        entries << QDir(folder).relativeFilePath(walk.next());
    entries.sort();
    return entries;
}

QCoro::Task<std::optional<QString>> answer(std::optional<QString> target)
{
    co_return target;
}

} // namespace

// The copy of a dropped batch into an order's folder, which the files panel and the card drops share, and the notice
// it ends with.
class TestDroppedBatchCopy : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_place;
    QString m_source;
    QString m_destination;
    QStringList m_asked;

    // Conflicts answered by name: "cancel" leaves the item out, "replace" writes over it, anything else is a name.
    DroppedBatchCopy::Hooks hooks(QHash<QString, QString> answers)
    {
        DroppedBatchCopy::Hooks hooks;
        hooks.resolveConflict = [this, answers](QString destination, QString name) {
            m_asked << name;
            const QString given = answers.value(name, QStringLiteral("cancel"));
            if (given == QLatin1String("cancel"))
                return answer(std::nullopt);
            return answer(QDir(destination).filePath(given == QLatin1String("replace") ? name : given));
        };
        return hooks;
    }
    QList<DroppedItem> items(const QStringList &names) const
    {
        QList<DroppedItem> dropped;
        for (const QString &name : names)
            dropped << DroppedItem{m_source + u'/' + name, std::nullopt};
        return dropped;
    }

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init()
    {
        m_place = std::make_unique<QTemporaryDir>();
        m_source = m_place->filePath(QStringLiteral("desktop"));
        m_destination = m_place->filePath(QStringLiteral("Orders/Acme/Acme.1/pdf"));
        QVERIFY(QDir().mkpath(m_destination));
        writeFile(m_source + QStringLiteral("/a.txt"), "new a");
        writeFile(m_source + QStringLiteral("/b.txt"), "new b");
        writeFile(m_source + QStringLiteral("/c.txt"), "new c");
        writeFile(m_source + QStringLiteral("/refs/one.png"), "one");
        writeFile(m_source + QStringLiteral("/refs/deep/two.png"), "two");
        QVERIFY(QFile::link(QStringLiteral("deep/two.png"), m_source + QStringLiteral("/refs/link.png")));
        m_asked.clear();
    }

    // Three files, one of them taken and cancelled: two copied, the counted notice.
    void oneConflictCancelled_copiesTheOthers()
    {
        writeFile(m_destination + QStringLiteral("/b.txt"), "old b");
        const auto outcome = await(DroppedBatchCopy::copyBatch(
            m_destination, items({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}),
            hooks({})));
        QCOMPARE(outcome.copied, 2);
        QVERIFY(outcome.cancelled);
        QCOMPARE(m_asked, QStringList{QStringLiteral("b.txt")});
        QCOMPARE(contents(m_destination + QStringLiteral("/b.txt")), QByteArray("old b"));
        QCOMPARE(DroppedBatchCopy::noticeFor(outcome),
                 (DroppedBatchCopy::Notice{SnackBarType::success, QStringLiteral("Files attached"),
                                           S::current().drop_files_saved_message_with_count(2)}));
    }

    void everyConflictCancelled_isCancelled()
    {
        writeFile(m_destination + QStringLiteral("/a.txt"), "old a");
        const auto outcome =
            await(DroppedBatchCopy::copyBatch(m_destination, items({QStringLiteral("a.txt")}), hooks({})));
        QCOMPARE(DroppedBatchCopy::noticeFor(outcome).title, QStringLiteral("Upload cancelled"));
    }

    // Items that are gone, and "." or "..", which name no entry inside the folder, are left out.
    void goneItems_saveNothing()
    {
        QList<DroppedItem> dropped = items({QStringLiteral("gone.txt")});
        dropped << DroppedItem{QString(), QByteArray("bytes only")}
                << DroppedItem{m_source + QStringLiteral("/.."), std::nullopt};
        const auto outcome = await(DroppedBatchCopy::copyBatch(m_destination, dropped, hooks({})));
        QCOMPARE(outcome.copied, 0);
        QCOMPARE(tree(m_destination), QStringList());
        QCOMPARE(DroppedBatchCopy::noticeFor(outcome),
                 (DroppedBatchCopy::Notice{SnackBarType::error, QStringLiteral("Unable to save"),
                                           QStringLiteral("Saving the dropped files failed. Please try again.")}));
    }

    // A folder dropped into a folder inside itself (the panel shows one of its subfolders) is refused, not copied
    // into itself without end.
    void folderIntoItself_isRefused()
    {
        const QString order = m_place->filePath(QStringLiteral("Orders/Acme/Acme.1"));
        writeFile(m_destination + QStringLiteral("/offer.pdf"), "offer");
        const auto outcome =
            await(DroppedBatchCopy::copyBatch(m_destination, {DroppedItem{order, std::nullopt}}, hooks({})));
        QCOMPARE(outcome.copied, 0);
        QVERIFY(outcome.error);
        QCOMPARE(tree(m_destination), QStringList{QStringLiteral("offer.pdf")});
    }

    // A folder answered with replace is merged into the folder there; links stay links.
    void folderReplaced_isMerged()
    {
        writeFile(m_destination + QStringLiteral("/refs/one.png"), "old one");
        writeFile(m_destination + QStringLiteral("/refs/kept.png"), "kept");
        const auto outcome =
            await(DroppedBatchCopy::copyBatch(m_destination, items({QStringLiteral("refs")}),
                                              hooks({{QStringLiteral("refs"), QStringLiteral("replace")}})));
        QCOMPARE(outcome.copied, 1);
        QCOMPARE(tree(m_destination), (QStringList{QStringLiteral("refs"), QStringLiteral("refs/deep"),
                                                   QStringLiteral("refs/deep/two.png"), QStringLiteral("refs/kept.png"),
                                                   QStringLiteral("refs/link.png"), QStringLiteral("refs/one.png")}));
        QCOMPARE(contents(m_destination + QStringLiteral("/refs/one.png")), QByteArray("one"));
        QCOMPARE(QFile::symLinkTarget(m_destination + QStringLiteral("/refs/link.png")),
                 m_destination + QStringLiteral("/refs/deep/two.png"));
    }

    // A file where a folder stands, answered with replace, ends the batch; what came before stays.
    void otherKindReplaced_endsTheBatch()
    {
        QVERIFY(QDir().mkpath(m_destination + QStringLiteral("/b.txt")));
        const auto outcome = await(DroppedBatchCopy::copyBatch(
            m_destination, items({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}),
            hooks({{QStringLiteral("b.txt"), QStringLiteral("replace")}})));
        QCOMPARE(outcome.copied, 1);
        QVERIFY(outcome.error);
        QVERIFY(QFile::exists(m_destination + QStringLiteral("/a.txt")));
        QVERIFY(!QFile::exists(m_destination + QStringLiteral("/c.txt")));
        QCOMPARE(DroppedBatchCopy::noticeFor(outcome).message,
                 QStringLiteral("Saving the dropped files failed. Please try again."));
    }

    // Whoever dropped went away while a question was open: the batch stops without a word.
    void droppedByAPanelThatCloses_stops()
    {
        writeFile(m_destination + QStringLiteral("/a.txt"), "old a");
        bool open = true;
        DroppedBatchCopy::Hooks closing = hooks({{QStringLiteral("a.txt"), QStringLiteral("replace")}});
        const auto ask = closing.resolveConflict;
        closing.resolveConflict = [&open, ask](QString destination, QString name) {
            open = false;
            return ask(std::move(destination), std::move(name));
        };
        closing.isStillThere = [&open] { return open; };
        const auto outcome = await(DroppedBatchCopy::copyBatch(
            m_destination, items({QStringLiteral("a.txt"), QStringLiteral("b.txt")}), closing));
        QVERIFY(outcome.abandoned);
        QCOMPARE(contents(m_destination + QStringLiteral("/a.txt")), QByteArray("old a"));
        QVERIFY(!QFile::exists(m_destination + QStringLiteral("/b.txt")));
    }

    void resolveDestinationRoot_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside the root") << QStringLiteral("/d") << QStringLiteral("/d/Orders/A/work")
                                         << QStringLiteral("/d") << QStringLiteral("/d/Orders/A/work");
        QTest::newRow("inside, another access root") << QStringLiteral("/d") << QStringLiteral("/d/Orders/A")
                                                     << QStringLiteral("/mnt/d") << QStringLiteral("/mnt/d/Orders/A");
        QTest::newRow("outside the root")
            << QStringLiteral("/d") << QStringLiteral("/e/A") << QStringLiteral("/mnt/d") << QStringLiteral("/e/A");
        QTest::newRow("no root") << QString() << QStringLiteral("/e/A") << QStringLiteral("/e/A")
                                 << QStringLiteral("/e/A");
    }
    void resolveDestinationRoot()
    {
        QFETCH(QString, configured);
        QFETCH(QString, target);
        QFETCH(QString, accessible);
        QFETCH(QString, expected);
        QCOMPARE(DroppedBatchCopy::resolveDestinationRoot(configured, target, accessible), expected);
    }
};

QUORVEL_TEST_MAIN(TestDroppedBatchCopy)
#include "tst_dropped_batch_copy.moc"
