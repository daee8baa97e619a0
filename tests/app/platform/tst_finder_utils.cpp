#include "app/data/db/database_helper.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/storage_health_service.h"
#include "app/platform/finder_utils.h"
#include "app/platform/no_file_manager_error.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

namespace {
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QProcessEnvironment environmentWith(const QList<QPair<QString, QString>> &values)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : values)
        environment.insert(name, value);
    return environment;
}
} // namespace

class TestFinderUtils : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    QString m_work; // an order's work folder: <base>/Work/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026
    QStringList m_opened;
    QList<QPair<QString, QStringList>> m_started;
    bool m_openerWorks = true;
    bool m_starterWorks = true;
    static constexpr qint64 kBridgePid = 4321;
    QList<engine::MethodCall> m_focusCalls;

    QCoro::Task<QVariant> recordFocus(engine::MethodCall call)
    {
        m_focusCalls.append(call);
        co_return QVariant(true);
    }

    void setSetting(const QString &key, const QString &value)
    {
        await(DatabaseHelper::instance().settings().insertOrUpdateSetting(key, value));
    }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/finder%1").arg(++m_counter);
        m_work = m_base + QStringLiteral("/Work/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026");
        QVERIFY(QDir().mkpath(m_work));
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_base + QStringLiteral("/db"));
        m_opened.clear();
        m_started.clear();
        m_openerWorks = m_starterWorks = true;
        FinderUtils::setFolderOpenerForTests([this](const QString &folder) {
            m_opened.append(folder);
            return m_openerWorks;
        });
        FinderUtils::setProgramStarterForTests(
            [this](const QString &program, const QStringList &arguments) -> std::optional<qint64> {
                m_started.append({program, arguments});
                return m_starterWorks ? std::optional<qint64>(kBridgePid) : std::nullopt;
            });
        m_focusCalls.clear();
        engine::MethodChannel(engine::channel_names::kWindowFocus)
            .setMethodCallHandler([this](engine::MethodCall call) { return recordFocus(std::move(call)); });
    }
    void cleanup()
    {
        FinderUtils::setFolderOpenerForTests({});
        FinderUtils::setProgramStarterForTests({});
        engine::MethodChannel(engine::channel_names::kWindowFocus).setMethodCallHandler(nullptr);
    }

    void folderToShow_data()
    {
        QTest::addColumn<QString>("path"); // below the test's base folder
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<bool>("goUp");
        QTest::addColumn<QString>("expected"); // below the base folder; empty: FileSystemError
        const QString work = QStringLiteral("/Work/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026");
        QTest::newRow("work folder opens as its order folder")
            << work << "Orders" << true << "/Work/Orders/Acme/Acme.7";
        QTest::newRow("exact: the work folder itself") << work << "Orders" << false << work;
        QTest::newRow("client folder opens as the catalog") << "/Work/Orders/Acme"
                                                            << "Orders" << true << "/Work/Orders";
        QTest::newRow("a file opens the folder holding it, then goes up")
            << work + "/brief.pdf"
            << "Orders" << true << "/Work/Orders/Acme/Acme.7";
        QTest::newRow("a file, exact") << work + "/brief.pdf"
                                       << "Orders" << false << work;
        QTest::newRow("case-sensitive: orders is not Orders") << work << "orders" << true << work;
        QTest::newRow("empty catalog name never goes up") << work << "" << true << work;
        QTest::newRow("missing path") << "/Work/Nothing"
                                      << "Orders" << true << "";
    }
    void folderToShow()
    {
        QFETCH(QString, path);
        QFETCH(QString, catalog);
        QFETCH(bool, goUp);
        QFETCH(QString, expected);
        touch(m_work + QStringLiteral("/brief.pdf"));
        if (expected.isEmpty()) {
            try {
                FinderUtils::folderToShow(m_base + path, catalog, goUp);
                QFAIL("no error for a missing path");
            } catch (const FileSystemError &error) {
                QCOMPARE(error.message(), QStringLiteral("Sciezka nie istnieje lub jest niedostepna"));
                QCOMPARE(error.path(), m_base + path);
            }
            return;
        }
        QCOMPARE(FinderUtils::folderToShow(m_base + path, catalog, goUp), m_base + expected);
    }

    void versionNumber_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("expected");
        QTest::newRow("year in the folder name") << "C:/Program Files/Adobe/Adobe Bridge 2024/Bridge.exe" << 2024;
        QTest::newRow("first year counts") << "/pf/Adobe/Bridge 2023/Bridge 2025.exe" << 2023;
        QTest::newRow("cc without a year") << "/pf/Adobe/Adobe Bridge CC/Adobe Bridge.exe" << 2020;
        QTest::newRow("neither") << "/pf/Adobe/Adobe Bridge/Adobe Bridge.exe" << 1000;
        QTest::newRow("20 with one digit only") << "/pf/Adobe/Bridge 201/Bridge.exe" << 1000;
    }
    void versionNumber()
    {
        QFETCH(QString, path);
        QFETCH(int, expected);
        QCOMPARE(FinderUtils::extractVersionNumber(path), expected);
    }

    void search_collectsRanksAndStaysInItsBounds()
    {
        const QString pf = m_base + QStringLiteral("/pf");
        touch(pf + "/Adobe/Adobe Bridge 2023/Adobe Bridge.exe");
        touch(pf + "/Adobe/Adobe Bridge 2024/Adobe Bridge.exe");
        touch(pf + "/Adobe/Adobe Bridge 2024/Bridge Helper.txt");        // not an executable
        touch(pf + "/Adobe/Photoshop/Bridge.exe");                       // folder name matches neither word
        touch(pf + "/Adobe/Adobe a/Adobe b/Adobe c/Adobe d/Bridge.exe"); // four levels below Adobe: found
        touch(pf + "/Adobe/Adobe a/Adobe b/Adobe c/Adobe d/Adobe e/Bridge 2099.exe"); // five: too deep
        touch(pf + "/Adobe Bridge/Bridge CC.exe");

        QStringList found;
        FinderUtils::collectBridgeExecutables(pf + "/Adobe", 4, found);
        QCOMPARE(found, (QStringList{pf + "/Adobe/Adobe Bridge 2023/Adobe Bridge.exe",
                                     pf + "/Adobe/Adobe Bridge 2024/Adobe Bridge.exe",
                                     pf + "/Adobe/Adobe a/Adobe b/Adobe c/Adobe d/Bridge.exe"}));

        const auto environment = environmentWith({{"ProgramFiles", pf}, {"ProgramW6432", pf}});
        QCOMPARE(FinderUtils::findWindowsBridgePath(environment), pf + "/Adobe/Adobe Bridge 2024/Adobe Bridge.exe");
        QCOMPARE(FinderUtils::findWindowsBridgePath(QProcessEnvironment()), std::nullopt);
        QCOMPARE(FinderUtils::newestBridgeExecutable({"/a/x.exe", "/b/y.exe"}), QStringLiteral("/a/x.exe"));
    }

    void searchRoots_skipEmptyAndRepeated()
    {
        const auto environment =
            environmentWith({{"ProgramFiles", "C:/PF"}, {"ProgramFiles(x86)", ""}, {"ProgramW6432", "C:/PF"}});
        QCOMPARE(FinderUtils::bridgeSearchRoots(environment), QStringList{"C:/PF"});
        const auto all =
            environmentWith({{"ProgramW6432", "C:/W"}, {"ProgramFiles(x86)", "C:/X"}, {"ProgramFiles", "C:/PF"}});
        QCOMPARE(FinderUtils::bridgeSearchRoots(all), (QStringList{"C:/PF", "C:/X", "C:/W"}));
    }

    void open_data()
    {
        QTest::addColumn<QString>("useBridge");
        QTest::addColumn<QString>("bridgePath"); // "EXE": an existing file
        QTest::addColumn<bool>("starterWorks");
        QTest::addColumn<bool>("bridgeStarted");
        QTest::addColumn<bool>("fileManagerOpened");
        QTest::newRow("bridge off") << "false"
                                    << "EXE" << true << false << true;
        QTest::newRow("bridge on, found file") << "true"
                                               << "EXE" << true << true << false;
        QTest::newRow("bridge on, not exactly true") << "True"
                                                     << "EXE" << true << false << true;
        QTest::newRow("bridge on, file gone") << "true"
                                              << "/nowhere/Bridge.exe" << true << false << true;
        QTest::newRow("bridge on, nothing installed") << "true"
                                                      << "" << true << false << true;
        QTest::newRow("bridge fails to start") << "true"
                                               << "EXE" << false << true << true;
    }
    void open()
    {
        QFETCH(QString, useBridge);
        QFETCH(QString, bridgePath);
        QFETCH(bool, starterWorks);
        QFETCH(bool, bridgeStarted);
        QFETCH(bool, fileManagerOpened);
        const QString exe = m_base + QStringLiteral("/bin/Adobe Bridge.exe");
        touch(exe);
        setSetting(QStringLiteral("use_bridge"), useBridge);
        setSetting(QStringLiteral("bridge_path"), bridgePath == "EXE" ? exe : bridgePath);
        m_starterWorks = starterWorks;

        await(FinderUtils::openDirectory(DatabaseHelper::instance().settings(), m_work));
        const QString orderFolder = m_base + QStringLiteral("/Work/Orders/Acme/Acme.7");
        QCOMPARE(m_started.size(), bridgeStarted ? 1 : 0);
        if (bridgeStarted) {
            QCOMPARE(m_started.first().first, exe); // the executable itself, never a shell
            QCOMPARE(m_started.first().second, QStringList{orderFolder});
        }
        // The host is asked for the window of the process started, and of no other.
        QCOMPARE(m_focusCalls.size(), bridgeStarted && starterWorks ? 1 : 0);
        if (!m_focusCalls.isEmpty()) {
            QCOMPARE(m_focusCalls.first().method, QStringLiteral("focusBridgeWindow"));
            QCOMPARE(m_focusCalls.first().arguments.toMap(), (QVariantMap{{QStringLiteral("pid"), kBridgePid}}));
        }
        QCOMPARE(m_opened, fileManagerOpened ? QStringList{orderFolder} : QStringList());
    }

    // The real starter hands the folder to the program as one argument, never to a command interpreter: a client
    // named like a shell command stays a name.
    void bridge_getsTheFolderAsOneArgument()
    {
        FinderUtils::setProgramStarterForTests({});
        const QString folder = m_base + QStringLiteral("/Work/Orders/Acme; touch pwned $(touch pwned2) `x` \"q\"");
        QVERIFY(QDir().mkpath(folder));
        const QString bridge = m_base + QStringLiteral("/bin/bridge");
        const QString record = m_base + QStringLiteral("/arguments");
        QDir().mkpath(m_base + QStringLiteral("/bin"));
        QFile script(bridge);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        setSetting(QStringLiteral("use_bridge"), QStringLiteral("true"));
        setSetting(QStringLiteral("bridge_path"), bridge);

        QDir here(m_base);
        await(FinderUtils::openDirectoryExact(DatabaseHelper::instance().settings(), folder));
        QTRY_VERIFY(QFileInfo(record).size() > 0);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("1"), folder}));
        QVERIFY(!QFile::exists(QStringLiteral("pwned")) && !QFile::exists(QStringLiteral("pwned2")));
        QVERIFY(here.entryList({QStringLiteral("pwned*")}).isEmpty());
    }

    void open_failuresReachTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(FileSystemError, await(FinderUtils::openDirectory(
                                                      DatabaseHelper::instance().settings(), m_base + "/missing")));
        QVERIFY(m_opened.isEmpty());
        // A folder that is there but that no file manager opens is told apart from a missing one.
        m_openerWorks = false;
        QVERIFY_THROWS_EXCEPTION(NoFileManagerError,
                                 await(FinderUtils::openDirectoryExact(DatabaseHelper::instance().settings(), m_work)));
        QCOMPARE(m_opened, QStringList{m_work});
    }
};

QUORVEL_TEST_MAIN(TestFinderUtils)
#include "tst_finder_utils.moc"
