#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/shell/app_context.h"
#include "app/shell/application_main.h"
#include "app/time/timer_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/db/database.h"
#include "host/os/file_registry_store.h"
#include "host/os/qt_display_info.h"
#include "host/os/session_end_signals.h"
#include "host/registry_names.h"
#include "host/window/popover_window.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace quorvel;

namespace {

const char *const kChildArgument = "--session-end-child";
// How long the child's session runs before it is ended.
constexpr int kRunMs = 2500;

// ---- the child: the program's window and application, with a session running ----

QCoro::Task<> startSession(app::AppContext *context)
{
    auto connection = co_await app::DatabaseHelper::instance().database();
    const qint64 client =
        co_await connection->rawInsert(QStringLiteral("INSERT INTO klient (nazwa) VALUES ('Atelier')"));
    const qint64 order = co_await connection->rawInsert(
        QStringLiteral("INSERT INTO zlecenie (klient_id, data_zlecenia, numer_zlecenia, is_deleted) "
                       "VALUES (?, '2026-12-01T10:00:00.000', 1, 0)"),
        QVariantList() << client);
    const qint64 session = co_await connection->rawInsert(
        QStringLiteral("INSERT INTO sesje_pracy (zlecenie_id, czas_trwania, czas_trwania_sekundy, stawka, cena_sesji, "
                       "typ_wyceny, counted) VALUES (?, 0, 0, '100', 0, 'special_hourly', 1)"),
        QVariantList() << order);
    context->timer().startChipSession(0, 0, order, std::nullopt, session, QStringLiteral("Logo"),
                                      QStringLiteral("work"), QDateTime::currentDateTime());
    std::printf("running %lld\n", static_cast<long long>(session));
    std::fflush(stdout);
}

// Ends the child the way named: "exit" as the tray's Exit does, "closeApp" as the application asks the host to,
// "signal" not at all (the test sends SIGTERM).
void endLater(const QString &way, host::PopoverWindow &window)
{
    QTimer::singleShot(kRunMs, &window, [way, &window] {
        if (way == QLatin1String("exit")) {
            window.exitProgram();
        } else if (way == QLatin1String("closeApp")) {
            const engine::MethodChannel channel(engine::channel_names::kApp, engine::BinaryMessenger::instance());
            app::runDetached([](engine::MethodChannel channel) -> QCoro::Task<> {
                co_await channel.invokeMethod(engine::channel_names::kCloseApp);
            }(channel));
        }
    });
}

int runChild(int argc, char **argv)
{
    const QString way = QString::fromLocal8Bit(argv[2]);
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quorvel"));
    application.setQuitOnLastWindowClosed(false);
    host::FileRegistryStore registry(host::FileRegistryStore::defaultFilePath());
    host::QtDisplayInfo display;
    app::ApplicationMain *started = nullptr;
    const auto start = [&started](QWidget *view, const QStringList &arguments) -> std::unique_ptr<QObject> {
        auto made = std::make_unique<app::ApplicationMain>(arguments, view, engine::BinaryMessenger::instance());
        started = made.get();
        app::runDetached(made->run());
        return made;
    };
    host::PopoverWindow window(host::EngineProject{{app::ApplicationMain::kNormalFlag}, start}, registry, display,
                               engine::BinaryMessenger::instance());
    if (!window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)))
        return 2;
    window.setQuitOnClose(false);
    host::SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &host::SessionEndSignals::endRequested, &window, &host::PopoverWindow::exitProgram);

    QTimer ready;
    ready.setInterval(20);
    QObject::connect(&ready, &QTimer::timeout, &window, [&] {
        if (!started || !started->context())
            return;
        ready.stop();
        // The end is counted from the session's start: the inserts before it take their time on a loaded machine.
        app::runDetached([](app::AppContext *context, QString way, host::PopoverWindow *window) -> QCoro::Task<> {
            co_await startSession(context);
            endLater(way, *window);
        }(started->context(), way, &window));
    });
    ready.start();
    return application.exec();
}

} // namespace

// The running session's seconds are written whichever way the program ends, through the host's own teardown: the
// program runs as a child process in normal mode, a session runs in it for a few seconds (far less than the 15 s
// between the regular writes), and the child is ended.
class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    void runningSession_isWrittenAtTheEnd_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the tray's Exit") << QStringLiteral("exit");
        QTest::newRow("closeApp asked by the application") << QStringLiteral("closeApp");
        QTest::newRow("SIGTERM: the session ends") << QStringLiteral("signal");
    }
    void runningSession_isWrittenAtTheEnd()
    {
        QFETCH(QString, way);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral("config"));
        const QString data = home.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/Quorvel")));
        QFile marker(config + QStringLiteral("/Quorvel/registry.json"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(
            QStringLiteral("{\"%1\": {\"%2\": {\"type\": \"dword\", \"value\": 1}}}")
                .arg(QString(host::registry_names::kBootstrapKey).replace(QLatin1Char('\\'), QStringLiteral("\\\\")),
                     host::registry_names::kConfigComplete)
                .toUtf8());
        marker.close();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument), way});
        QVERIFY(child.waitForStarted());

        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains('\n'), 30000);
        QVERIFY2(said.startsWith("running "), said.constData());
        const QString session = QString::fromLatin1(said.mid(8).trimmed());
        if (way == QLatin1String("signal")) {
            QTest::qWait(kRunMs);
            child.terminate();
        }
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const tests::SqliteFile database(data + QStringLiteral("/Quorvel/Quorvel_DB.db"));
        const int seconds =
            database
                .scalar(QStringLiteral("SELECT czas_trwania * 60 + czas_trwania_sekundy FROM sesje_pracy WHERE id = ") +
                        session)
                .toInt();
        QVERIFY2(seconds >= kRunMs / 1000, qPrintable(QString::number(seconds)));
    }
};

// The program runs twice: as the test, and as the child the test ends.
QUORVEL_TEST_MAIN_WITH_CHILD(TestSessionEnd, argc >= 3 && qstrcmp(argv[1], kChildArgument) == 0, runChild)

#include "tst_session_end.moc"
