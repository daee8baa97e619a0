#include "app/data/db/database_helper.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/storage/storage_health_service.h"
#include "tests/support/await.h"
#include "tests/support/folder_tree.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::treeBelow;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

class TestFileManager : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base; // the test's own folder: database in db/, orders root in root/
    QString m_root;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    void setSetting(const QString &key, const QString &value)
    {
        await(helper().settings().insertOrUpdateSetting(key, value));
    }
    QString createOrder(const QString &client = QStringLiteral("Acme"),
                        const QString &orderer = QStringLiteral("Buyer"), const QString &number = QStringLiteral("7"))
    {
        return await(DatabaseHelper::instance().files().createOrderDirectory(
            client, number, orderer, QStringLiteral("2026-12-03T14:05"), QString()));
    }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/files%1").arg(++m_counter);
        m_root = m_base + QStringLiteral("/root");
        helper().resetForTests();
        helper().setDatabasePath(m_base + QStringLiteral("/db"));
        DatabaseHelper::instance().storageHealth().resetForTests();
        setSetting(QStringLiteral("directory_path"), m_root);
    }

    void clientAndOrder_makeTheWholeTree()
    {
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("Finals,Print/Proofs"));
        QCOMPARE(await(DatabaseHelper::instance().files().createClientDirectory(QStringLiteral("Acme"))),
                 m_root + "/Orders/Acme");
        QCOMPARE(createOrder(), m_root + "/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026");
        QCOMPARE(treeBelow(m_root, true),
                 (QStringList{"Orders", "Orders/Acme", "Orders/Acme/Acme.7",
                              "Orders/Acme/Acme.7/Buyer_14.05-03-12-2026", "Orders/Acme/Acme.7/Finals",
                              "Orders/Acme/Acme.7/Print", "Orders/Acme/Acme.7/Print/Proofs", "Orders/Acme/_Docs"}));

        // Again: the folders are there, nothing changes and the same work folder comes back.
        QCOMPARE(createOrder(), m_root + "/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026");
        QCOMPARE(await(DatabaseHelper::instance().files().createClientDirectory(QStringLiteral("Acme"))),
                 m_root + "/Orders/Acme");
        QCOMPARE(treeBelow(m_root, true).size(), 8);
    }

    void orderFolder_followsTheRuleAndTheCatalog()
    {
        setSetting(QStringLiteral("catalog_name"), QStringLiteral("Zlecenia"));
        setSetting(QStringLiteral("order_folder_format"),
                   QStringLiteral("orderNumber|clientName|none|none::dash|dot|dot"));
        setSetting(QStringLiteral("custom_directories"), QStringLiteral(",Druk,"));
        QCOMPARE(createOrder(), m_root + "/Zlecenia/Acme/7-Acme/Buyer_14.05-03-12-2026");
        QCOMPARE(treeBelow(m_root + "/Zlecenia/Acme/7-Acme", true), (QStringList{"Buyer_14.05-03-12-2026", "Druk"}));
        // The order folder is made with the order; the client's documents folder only with the client.
        QVERIFY(!QFileInfo::exists(m_root + "/Zlecenia/Acme/_Docs"));
    }

    void orderFolder_fallsBackToClientAndNumberWhenTheRuleGivesNothing()
    {
        setSetting(QStringLiteral("order_folder_format"),
                   QStringLiteral("description|orderNumber|none|none::dot|dot|dot"));
        QCOMPARE(createOrder(QStringLiteral("Acme"), QStringLiteral("Buyer"), QStringLiteral("...")),
                 m_root + "/Orders/Acme/Acme..../Buyer_14.05-03-12-2026");
    }

    void withoutSettings_theTreeStartsInTheDocumentsFolder()
    {
        helper().resetForTests();
        helper().setDatabasePath(m_base + QStringLiteral("/db2"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(quorvel::tests::TestEnvironment::current()->root()));
        QCOMPARE(await(DatabaseHelper::instance().files().getConfiguredDirectoryPath()), documents);
        QCOMPARE(await(DatabaseHelper::instance().files().createClientDirectory(QStringLiteral("Nord"))),
                 documents + "/Orders/Nord");
        QVERIFY(QFileInfo(documents + "/Orders/Nord/_Docs").isDir());
    }

    void failingProbe_raisesItsMessageAndMakesNothing()
    {
        auto disk = std::make_shared<quorvel::tests::ScriptedDisk>();
        disk->makeReadOnly(true);
        DatabaseHelper::instance().storageHealth().setFileSystem(disk);
        try {
            await(DatabaseHelper::instance().files().createClientDirectory(QStringLiteral("Acme")));
            QFAIL("a read-only catalog should refuse the client folder");
        } catch (const FileSystemError &error) {
            QCOMPARE(error.text(), QStringLiteral("Cannot open file: Read-only file system"));
            QVERIFY(error.path().startsWith(m_root + "/Orders/.quorvel_probe_"));
        }
        QVERIFY_THROWS_EXCEPTION(FileSystemError, createOrder());
        QCOMPARE(treeBelow(m_root, true), QStringList{"Orders"});
    }

    void creationTime_mustBeIsoText()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, await(DatabaseHelper::instance().files().createOrderDirectory(
                                                            "Acme", "1", "Buyer", "03.12.2026", "")));
        QVERIFY(!QFileInfo::exists(m_root + "/Orders/Acme"));
    }

    void formatDate_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("expected");
        QTest::newRow("minutes") << "2026-12-03T14:05"
                                 << "14.05-03-12-2026";
        QTest::newRow("milliseconds") << "2026-12-03T14:05:59.123"
                                      << "14.05-03-12-2026";
        QTest::newRow("microseconds") << "2024-03-01T09:07:00.000123"
                                      << "09.07-01-03-2024";
        QTest::newRow("utc") << "2026-01-02T03:04:05Z"
                             << "03.04-02-01-2026";
        QTest::newRow("offset") << "2026-01-02T03:04:05+02:00"
                                << "01.04-02-01-2026";
        QTest::newRow("year as is") << "0987-06-05T04:03"
                                    << "04.03-05-06-987";
    }

    void formatDate()
    {
        QFETCH(QString, iso);
        QFETCH(QString, expected);
        QCOMPARE(FileManager::formatDate(iso), expected);
    }

    void formatDate_refusesOtherTexts()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FileManager::formatDate(QStringLiteral("yesterday")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FileManager::formatDate(QString()));
    }

    // Names typed by the user become single folder names inside the catalog, or are refused.
    void unsafeNames_data()
    {
        QTest::addColumn<QString>("setting"); // the setting to write first, "" for none
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("orderer");
        QTest::addColumn<QString>("workFolder"); // relative to the root; empty: refused
        const QString stamp = QStringLiteral("_14.05-03-12-2026");
        QTest::newRow("separators in the client") << ""
                                                  << ""
                                                  << "A/B\\C:D"
                                                  << "Buyer"
                                                  << "Orders/A-B-C-D/A-B-C-D.7/Buyer" + stamp;
        QTest::newRow("control characters") << ""
                                            << ""
                                            << "Ac\u0001me\n"
                                            << "Bu\tyer"
                                            << "Orders/Acme/Acme.7/Buyer" + stamp;
        QTest::newRow("bidirectional override and isolate") << ""
                                                            << ""
                                                            << "\u202Eevil"
                                                            << "Buy\u2066er\U000E0001"
                                                            << "Orders/evil/evil.7/Buyer" + stamp;
        QTest::newRow("client ..") << ""
                                   << ""
                                   << ".."
                                   << "Buyer"
                                   << "";
        QTest::newRow("client ../..") << ""
                                      << ""
                                      << "../.."
                                      << "Buyer"
                                      << "Orders/..-../..-.7/Buyer" + stamp;
        QTest::newRow("client only dots and blanks") << ""
                                                     << ""
                                                     << ". . "
                                                     << "Buyer"
                                                     << "";
        QTest::newRow("empty client") << ""
                                      << ""
                                      << ""
                                      << "Buyer"
                                      << "";
        QTest::newRow("client a device name") << ""
                                              << ""
                                              << "nul.txt"
                                              << "Buyer"
                                              << "";
        QTest::newRow("client beginning like a device") << ""
                                                        << ""
                                                        << "Console"
                                                        << "Buyer"
                                                        << "Orders/Console/Console.7/Buyer" + stamp;
        QTest::newRow("orderer climbing out") << ""
                                              << ""
                                              << "Acme"
                                              << "../../../evil"
                                              << "Orders/Acme/Acme.7/..-..-..-evil" + stamp;
        QTest::newRow("catalog ..") << "catalog_name"
                                    << ".."
                                    << "Acme"
                                    << "Buyer"
                                    << "";
        QTest::newRow("catalog with a separator") << "catalog_name"
                                                  << "../Orders"
                                                  << "Acme"
                                                  << "Buyer"
                                                  << "..-Orders/Acme/Acme.7/Buyer" + stamp;
        QTest::newRow("custom folder climbing out") << "custom_directories"
                                                    << "Finals,../../out"
                                                    << "Acme"
                                                    << "Buyer"
                                                    << "";
        QTest::newRow("custom folder .") << "custom_directories"
                                         << "./Print"
                                         << "Acme"
                                         << "Buyer"
                                         << "";
        QTest::newRow("custom folder from the root") << "custom_directories"
                                                     << "/etc/cron.d"
                                                     << "Acme"
                                                     << "Buyer"
                                                     << "Orders/Acme/Acme.7/Buyer" + stamp;
        QTest::newRow("custom folder with a drive") << "custom_directories"
                                                    << "C:\\Temp"
                                                    << "Acme"
                                                    << "Buyer"
                                                    << "Orders/Acme/Acme.7/Buyer" + stamp;
    }

    void unsafeNames()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, client);
        QFETCH(QString, orderer);
        QFETCH(QString, workFolder);
        if (!setting.isEmpty())
            setSetting(setting, value);
        QDir().mkpath(m_root);
        if (workFolder.isEmpty()) {
            try {
                createOrder(client, orderer);
                QFAIL("the name should have been refused");
            } catch (const FileSystemError &error) {
                QVERIFY2(error.text().startsWith(QStringLiteral("Invalid folder name for ")), qPrintable(error.text()));
            }
            QCOMPARE(treeBelow(m_base + "/root", true).filter(QStringLiteral("Buyer")), QStringList());
        } else {
            QCOMPARE(createOrder(client, orderer), m_root + "/" + workFolder);
        }
        // Nothing was made beside the root.
        QCOMPARE(QDir(m_base).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"db", "root"}));
        for (const QString &entry : treeBelow(m_root, true))
            QVERIFY2(!entry.contains(QStringLiteral("cron.d")) || entry.startsWith("Orders/Acme/Acme.7/"),
                     qPrintable(entry));
    }

    void customFolders_keepTheirNestingInsideTheOrder()
    {
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("/etc/cron.d,C:\\Temp"));
        createOrder();
        QCOMPARE(treeBelow(m_root + "/Orders/Acme/Acme.7", true),
                 (QStringList{"Buyer_14.05-03-12-2026", "C-", "C-/Temp", "etc", "etc/cron.d"}));
    }

    // A subfolder that a link in the order folder leads elsewhere, here to another client's folder inside the
    // catalog, is refused before anything is made.
    void customFolder_throughALink_isRefused()
    {
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("Finals"));
        const QString order = m_root + QStringLiteral("/Orders/Acme/Acme.7");
        QVERIFY(QDir().mkpath(order));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/Orders/Other")));
        QVERIFY(QFile::link(m_root + QStringLiteral("/Orders/Other"), order + QStringLiteral("/Finals")));
        try {
            createOrder();
            QFAIL("the subfolder should have been refused");
        } catch (const FileSystemError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("outside the order folder")), qPrintable(error.text()));
        }
        QCOMPARE(QDir(m_root + QStringLiteral("/Orders/Other")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QDir(order).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Finals")});
    }

    void normalizeForComparison_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Polish") << "Łódź"
                                << "lodz";
        QTest::newRow("capitals") << "LODZ"
                                  << "lodz";
        QTest::newRow("plain") << "Lodz"
                               << "lodz";
        QTest::newRow("western") << "ÀÉÎÕÜÑÇŸ àéîõüñçÿ"
                                 << "aeiouncy aeiouncy";
        QTest::newRow("combining marks") << "Be\u0301zier\u0328 u\u0308"
                                         << "bezier u";
        QTest::newRow("marks kept") << "a\u0305\u0306"
                                    << "a\u0305\u0306";
        QTest::newRow("other letters") << "ßØ"
                                       << "ßø";
    }

    void normalizeForComparison()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FileManager::normalizeForComparison(text), expected);
    }

    void copyDirectory_skipsThePrefixAtEveryDepth()
    {
        const QString source = m_base + "/source";
        const QString target = m_base + "/target";
        writeFile(source + "/brief.pdf", "new");
        writeFile(source + "/buyer_12.00-01-01-2026/work.psd", "w");
        writeFile(source + "/Büyer copy/x.txt", "x");
        writeFile(source + "/Finals/Buyer_old/y.txt", "y");
        writeFile(source + "/Finals/print.pdf", "p");
        writeFile(source + "/.hidden", "h");
        QVERIFY(QFile::link(source + "/brief.pdf", source + "/link.pdf"));
        writeFile(target + "/brief.pdf", "old");

        await(FileManager::copyDirectory(source, target, QStringLiteral("Buyer")));
        QCOMPARE(treeBelow(target, true), (QStringList{".hidden*", "Finals", "Finals/print.pdf*", "brief.pdf*"}));
        QFile copied(target + "/brief.pdf");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("new"));

        await(FileManager::copyDirectory(source, m_base + "/empty/nested", QString()));
        QCOMPARE(treeBelow(m_base + "/empty", true), QStringList{"nested"});
    }

    void copyDirectory_missingSourceNamesIt()
    {
        const QString source = m_base + "/nowhere";
        try {
            await(FileManager::copyDirectory(source, m_base + "/target", QStringLiteral("x")));
            QFAIL("a missing source should raise");
        } catch (const FileSystemError &error) {
            QCOMPARE(error.text(), QStringLiteral("Folder źródłowy nie istnieje: ") + source);
        }
        QVERIFY(!QFileInfo::exists(m_base + "/target"));
    }

    // A folder copied onto itself (the same folder under another spelling too) keeps every file; one copied into its
    // own subfolder is refused before anything is made.
    void copyDirectory_ontoOrIntoItself()
    {
        const QString source = m_base + "/source";
        writeFile(source + "/brief.pdf", "brief");
        writeFile(source + "/Finals/print.pdf", "p");
        const QStringList before = treeBelow(source, true);
        await(FileManager::copyDirectory(source, m_base + "/./source/", QString("x")));
        QCOMPARE(treeBelow(source, true), before);
        QFile kept(source + "/brief.pdf");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("brief"));

        const QString inside = source + "/Finals/copy";
        try {
            await(FileManager::copyDirectory(source, inside, QString("x")));
            QFAIL("a copy into the source's own subfolder should raise");
        } catch (const FileSystemError &error) {
            QCOMPARE(error.text(), QStringLiteral("Cannot copy a folder into itself: ") + inside);
        }
        QCOMPARE(treeBelow(source, true), before);
    }

    // What a creation made is told apart from what was there, so that a failed creation takes back only its own.
    void makeOrderDirectory_tellsWhichFoldersItMade()
    {
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("Finals,Print/Proofs"));
        QVERIFY(QDir().mkpath(m_root + "/Orders/Acme/Acme.7/Print"));
        const FileManager::OrderDirectory made = await(DatabaseHelper::instance().files().makeOrderDirectory(
            "Acme", "7", "Buyer", QStringLiteral("2026-12-03T14:05"), QString()));
        QCOMPARE(made.workFolder, m_root + "/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026");
        QCOMPARE(made.created,
                 (QStringList{m_root + "/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026",
                              m_root + "/Orders/Acme/Acme.7/Finals", m_root + "/Orders/Acme/Acme.7/Print/Proofs"}));
    }

    // A tree that cannot be finished (a file stands where a subfolder goes) is taken back: the folders this call made
    // go, the order folder that was there stays with what it held.
    void makeOrderDirectory_takesBackHalfATree()
    {
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("Finals,Print/Proofs"));
        writeFile(m_root + "/Orders/Acme/Acme.7/Print", "a file, not a folder");
        QVERIFY_THROWS_EXCEPTION(FileSystemError, createOrder());
        QCOMPARE(treeBelow(m_root + "/Orders", true), (QStringList{"Acme", "Acme/Acme.7", "Acme/Acme.7/Print*"}));
    }

    // Names typed longer than a folder name may be (255 bytes of UTF-8) make their folders all the same: each name
    // cut in whole characters, what the program puts after it (the number, the time stamp) whole.
    void longNames_makeFoldersThatFit_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("orderer");
        QTest::newRow("orderer of 269 letters") << QStringLiteral("Acme") << QString(269, u'o');
        QTest::newRow("client of 269 letters") << QString(269, u'c') << QStringLiteral("Buyer");
        QTest::newRow("Polish letters") << QString(269, u'ł') << QString(269, u'ź');
        QTest::newRow("emoji and a combining mark at every cut")
            << QStringLiteral("e\u0301😀").repeated(60) << QStringLiteral("🇵🇱").repeated(70);
    }
    void longNames_makeFoldersThatFit()
    {
        QFETCH(QString, client);
        QFETCH(QString, orderer);
        const QString clientFolder = await(DatabaseHelper::instance().files().createClientDirectory(client));
        const FileManager::OrderDirectory made = await(DatabaseHelper::instance().files().makeOrderDirectory(
            client, "7", orderer, QStringLiteral("2026-12-03T14:05"), QString()));

        QVERIFY(made.shortened);
        QVERIFY(QFileInfo(made.workFolder).isDir());
        QCOMPARE(QFileInfo(QFileInfo(made.workFolder).path()).path(), clientFolder);
        const QStringList names = made.workFolder.mid(m_root.size() + 1).split(u'/');
        QCOMPARE(names.size(), 4); // the catalog, the client, the order, the work folder
        for (const QString &name : names) {
            const QByteArray bytes = name.toUtf8();
            QVERIFY2(bytes.size() <= 255, qPrintable(name));
            QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
            QVERIFY(!name.contains(QChar(0xFFFD)));
            // Cut between the characters the user sees: what is kept starts the typed name.
        }
        QVERIFY(client.startsWith(names.at(1)));
        QVERIFY(names.at(2).endsWith(QStringLiteral(".7")));
        QVERIFY(client.startsWith(names.at(2).chopped(2)));
        QVERIFY(names.at(3).endsWith(QStringLiteral("_14.05-03-12-2026")));
        QVERIFY(orderer.startsWith(names.at(3).chopped(QStringLiteral("_14.05-03-12-2026").size())));
        // The order folder keeps room for the mark of a deleted order.
        FileManager::markParentDirectoryAsDeleted(made.workFolder);
        QVERIFY(QFileInfo(QFileInfo(made.workFolder).path() + QStringLiteral("_DELETED")).isDir());
    }

    // A folder that the system refuses deep down (the whole path past the system's limit) leaves nothing behind:
    // neither the levels above it that the same step made, nor the order's folders.
    void makeOrderDirectory_pathTooLongLeavesNothing()
    {
        QVERIFY(QDir().mkpath(m_root + "/Orders/Acme"));
        QStringList levels(20, QString(250, u'd'));
        setSetting(QStringLiteral("custom_directories"), levels.join(u'/'));
        QVERIFY_THROWS_EXCEPTION(FileSystemError, createOrder());
        QCOMPARE(treeBelow(m_root + "/Orders", true), QStringList{"Acme"});
    }

    void removeFoldersIfEmpty_keepsWhatHoldsAnything()
    {
        const QString a = m_base + "/a";
        QVERIFY(QDir().mkpath(a + "/b/c"));
        QVERIFY(QDir().mkpath(a + "/d"));
        writeFile(a + "/b/kept.txt", "x");
        await(FileManager::removeFoldersIfEmpty({a, a + "/b", a + "/b/c", a + "/d", a + "/gone"}));
        QCOMPARE(treeBelow(m_base + "/a", true), (QStringList{"b", "b/kept.txt*"}));
        QFile::remove(a + "/b/kept.txt");
        await(FileManager::removeFoldersIfEmpty({a, a + "/b"}));
        QVERIFY(!QFileInfo::exists(a));
    }

    void markParentDirectoryAsDeleted_leavesAMissingPathAlone()
    {
        QDir().mkpath(m_root);
        FileManager::markParentDirectoryAsDeleted(m_root + "/Orders/Acme/Acme.1/Buyer_x");
        QCOMPARE(treeBelow(m_root, true), QStringList());
        const QString work = createOrder();
        FileManager::markParentDirectoryAsDeleted(work);
        QVERIFY(QFileInfo(m_root + "/Orders/Acme/Acme.7_DELETED/Buyer_14.05-03-12-2026").isDir());
    }
};

QUORVEL_TEST_MAIN(TestFileManager)
#include "tst_file_manager.moc"
