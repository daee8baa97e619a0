#include "app/clients/client_docs_drop.h"
#include "app/core/native_path.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/s.h"
#include "tests/support/full_drive.h"
#include "tests/support/platform_drop_data.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::app;

namespace {
// Tells when a drop has been handled, so that the test waits for it with a limit instead of hanging with it.
class DropEnd : public QObject {
    Q_OBJECT
signals:
    void ended();
};

QCoro::Task<> reportEnd(QCoro::Task<> drop, QPointer<DropEnd> end)
{
    co_await std::move(drop);
    if (end)
        emit end->ended();
}

QCoro::Task<bool> ready()
{
    co_return true;
}

QCoro::Task<QString> rootOf(QString root)
{
    co_return root;
}

QCoro::Task<FileConflictAnswer> cancelled(QString)
{
    co_return FileConflictAnswer{};
}
} // namespace

// Files dropped on a client's tile: only regular files are opened, anything else is named in the notice, and a name
// that is not UTF-8 is copied by its own bytes.
class TestClientDocsDrop : public QObject {
    Q_OBJECT
    QString m_root;
    QString m_client;
    QStringList m_notices;
    int m_count = 0;

    ClientDocsDrop::Hooks hooks()
    {
        ClientDocsDrop::Hooks hooks;
        hooks.isShown = [] { return true; };
        hooks.ensureStorageReady = ready;
        hooks.configuredRoot = [root = m_root] { return rootOf(root); };
        hooks.askConflict = cancelled;
        hooks.setConflictDialogOpen = [](bool) {};
        hooks.showError = [this](const QString &message) { m_notices << QStringLiteral("error|") + message; };
        hooks.showSuccess = [this](const QString &title, const QString &message) {
            m_notices << title + u'|' + message;
        };
        hooks.nowMs = [] { return qint64(1700000000000); };
        return hooks;
    }
    engine::Row client() const
    {
        return engine::Row{{client_columns::kId, 1},
                           {client_columns::kName, QStringLiteral("Acme")},
                           {client_columns::kDirectoryPath, m_client}};
    }
    void run(QList<DroppedItem> items) { run(DroppedItems(std::move(items))); }
    void run(DroppedItems items)
    {
        DropEnd end;
        QSignalSpy ended(&end, &DropEnd::ended);
        QCoro::Task<> running = reportEnd(ClientDocsDrop::handle(client(), std::move(items), hooks()), &end);
        QVERIFY(ended.count() == 1 || ended.wait(30000));
    }
    QString docs(const QString &name) const { return m_client + QStringLiteral("/_Docs/") + name; }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_root = tests::TestEnvironment::current()->home() + QStringLiteral("/docs%1").arg(++m_count);
        m_client = m_root + QStringLiteral("/Orders/Acme");
        QVERIFY(QDir().mkpath(m_client + QStringLiteral("/_Docs")));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/Desktop")));
        m_notices.clear();
    }

    void pipesAreNamedNeverOpened()
    {
        const QString desktop = m_root + QStringLiteral("/Desktop/");
        QCOMPARE(::mkfifo(QFile::encodeName(desktop + "pipe").constData(), 0600), 0);
        QVERIFY(QFile::link(desktop + "pipe", desktop + "to-pipe"));
        QFile file(desktop + "brief.pdf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("brief");
        file.close();

        run({DroppedItem{desktop + "pipe", std::nullopt}, DroppedItem{desktop + "brief.pdf", std::nullopt},
             DroppedItem{desktop + "to-pipe", std::nullopt}});

        QVERIFY(QFileInfo(docs("brief.pdf")).isFile());
        QVERIFY(!QFileInfo::exists(docs("pipe")));
        QCOMPARE(m_notices, QStringList{"Files attached|Saved in the client's _Docs folder.\n"
                                        "Not copied, as neither a file nor a folder: pipe, to-pipe"});
    }

    // A drop's list of addresses, as another program sends it, becomes its items only as they are taken: the local
    // files in the list's order, counted first without reading further. "{dir}" stands for the test folder's address.
    void droppedItems_fromTheListsBytes_data()
    {
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("CRLF lines") << QByteArray("{dir}/a.txt\r\n{dir}/b.pdf\r\n") << QStringList{"a.txt", "b.pdf"};
        QTest::newRow("LF, no last line break, a closing null")
            << QByteArray("{dir}/a.txt\n{dir}/b.pdf") + QByteArray(1, '\0') << QStringList{"a.txt", "b.pdf"};
        QTest::newRow("comments, blank lines and other addresses left out")
            << QByteArray("# dropped\r\n\r\nhttps://example.com/x.png\r\n{dir}/a.txt\r\n#{dir}/b.pdf\r\n")
            << QStringList{"a.txt"};
        QTest::newRow("percent-encoded names") << QByteArray("{dir}/zdj%C4%99cie%201.png\r\n{dir}/100%25%20%232.png")
                                               << QStringList{QStringLiteral("zdjęcie 1.png"), "100% #2.png"};
        QTest::newRow("no local file") << QByteArray("https://example.com/x.png\r\n") << QStringList{};
    }
    void droppedItems_fromTheListsBytes()
    {
        QFETCH(QByteArray, uriList);
        QFETCH(QStringList, names);
        const QString folder = m_root + QStringLiteral("/Desktop");
        uriList.replace("{dir}", QUrl::fromLocalFile(folder).toEncoded());
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
        QVERIFY(ClientDocsDrop::carriesItems(mime));
        QCOMPARE(mime.reads(), 0);
        DroppedItems items = DroppedItems::of(mime);
        QCOMPARE(mime.reads(), 1);
        QCOMPARE(items.size(), names.size());
        QStringList paths;
        while (const std::optional<DroppedItem> item = items.next()) {
            QVERIFY(!item->bytes && !item->picture);
            paths << item->path;
        }
        QStringList expected;
        for (const QString &name : names)
            expected << folder + u'/' + name;
        QCOMPARE(paths, expected);
        QCOMPARE(mime.reads(), 1);
    }

    // A drop of a million paths that fails on its second item (a folder) ends there: what came before is saved and
    // reported, and the rest of the list is never made into items.
    void millionPaths_failingEarly_endsThere()
    {
        const QString desktop = m_root + QStringLiteral("/Desktop/");
        QFile file(desktop + "brief.pdf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("brief");
        file.close();
        QVERIFY(QDir().mkpath(desktop + "folder"));
        QByteArray uriList = QUrl::fromLocalFile(desktop + "brief.pdf").toEncoded() + "\r\n" +
                             QUrl::fromLocalFile(desktop + "folder").toEncoded() + "\r\n";
        const QByteArray tail = QUrl::fromLocalFile(desktop + "missing.txt").toEncoded() + "\r\n";
        uriList += tail.repeated(1000000);
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
        DroppedItems items = DroppedItems::of(mime);
        QCOMPARE(items.size(), 1000002);
        run(std::move(items));
        QVERIFY(QFileInfo(docs("brief.pdf")).isFile());
        QCOMPARE(m_notices, (QStringList{"error|Saving the dropped files failed. Please try again.",
                                         "Files attached|Saved in the client's _Docs folder."}));
    }

    // A drop the drive cannot hold (64 KiB left, 200,000 bytes): nothing of it stays in _Docs, under its name or any
    // other, and the notice says why, in the interface's language.
    void fullDrive_leavesNothing_data()
    {
        QTest::addColumn<bool>("asData");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("a file") << false << "en"
                                << "error|Saving the dropped files failed: the drive is full.";
        QTest::newRow("bytes the drop carried") << true << "en"
                                                << "error|Saving the dropped files failed: the drive is full.";
        QTest::newRow("Polish") << false << "pl"
                                << "error|Nie udało się zapisać upuszczonych plików: dysk jest pełny.";
    }
    void fullDrive_leavesNothing()
    {
        QFETCH(bool, asData);
        QFETCH(QString, language);
        QFETCH(QString, notice);
        const QString source = m_root + QStringLiteral("/Desktop/big.bin");
        const QByteArray bytes(200000, 'b');
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();
        S::load(language);
        tests::FullDrive::fill(m_client + QStringLiteral("/_Docs"), 64 * 1024);
        const auto emptied = qScopeGuard([] { tests::FullDrive::fill(QString()); });

        run({asData ? DroppedItem{QString(), bytes, std::nullopt} : DroppedItem{source, std::nullopt}});

        QVERIFY(tests::FullDrive::refusedWrites() > 0);
        QCOMPARE(
            QDir(m_client + QStringLiteral("/_Docs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        QCOMPARE(m_notices, QStringList{notice});
    }

    void nameThatIsNotUtf8IsCopied()
    {
        const QByteArray path = QFile::encodeName(m_root + QStringLiteral("/Desktop/")) + "caf\xff.txt";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "coffee", 6), ssize_t(6));
        ::close(fd);
        QMimeData mime;
        mime.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});

        run(ClientDocsDrop::itemsOf(mime));

        QFile copy(docs(QStringLiteral("caf\uFFFD.txt")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("coffee"));
        QCOMPARE(m_notices, QStringList{"Files attached|Saved in the client's _Docs folder."});
        // The dropped file stays where it was; gone by its own bytes, as Qt would not find it.
        QCOMPARE(::unlink(path.constData()), 0);
    }
};

QUORVEL_TEST_MAIN(TestClientDocsDrop)
#include "tst_client_docs_drop.moc"
