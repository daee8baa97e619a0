#include "app/platform/platform_channel.h"
#include "app/platform/startup_launch_service.h"
#include "app/platform/window_visibility_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

using namespace quorvel;
using app::PlatformChannel;
using app::StartupLaunchService;
using app::WindowVisibilityService;
using quorvel::tests::await;

namespace {

const QString kRaised = QStringLiteral("<raised>");
const QString kPathMark = QStringLiteral("<path>");
const QStringList kHostChannels{QStringLiteral("com.quorvel/startup"), QStringLiteral("com.quorvel/finder")};

// What the fake host does with every call: answer a value, report an error, or not know the method.
struct HostScript {
    QString mode;
    QVariant answer;
    QList<engine::MethodCall> calls;
};

QCoro::Task<QVariant> respond(std::shared_ptr<HostScript> script, engine::MethodCall call)
{
    script->calls.append(call);
    if (script->mode == QLatin1String("error"))
        throw engine::PlatformException(QStringLiteral("INVALID_ARGUMENTS"), QStringLiteral("Missing arguments"));
    if (script->mode == QLatin1String("notImplemented"))
        throw engine::MethodNotImplementedException();
    co_return script->answer;
}

// The wrapper's answer as a value: absent is an invalid QVariant, a bookmark status its validity, and an
// exception that reaches the caller kRaised.
QVariant runOperation(const QString &operation, const QString &path, engine::BinaryMessenger &messenger,
                      PlatformChannel &platform)
{
    try {
        if (operation == QLatin1String("isLaunchAtLoginEnabled"))
            return await(StartupLaunchService::isLaunchAtLoginEnabled(messenger));
        if (operation == QLatin1String("setLaunchAtLogin on"))
            return await(StartupLaunchService::setLaunchAtLogin(true, messenger));
        if (operation == QLatin1String("setLaunchAtLogin off"))
            return await(StartupLaunchService::setLaunchAtLogin(false, messenger));
        if (operation == QLatin1String("accessSecuredDirectory")) {
            const std::optional<QString> result = await(platform.startAccessingSecurityScopedResourceSilently(path));
            return result ? QVariant(*result) : QVariant();
        }
        if (operation == QLatin1String("checkBookmarkStatus"))
            return await(platform.checkBookmarkStatus(path)).valid;
        if (operation == QLatin1String("createBookmark")) {
            await(platform.createBookmark(path));
            return QStringLiteral("done");
        }
        if (operation == QLatin1String("testWriteAccess"))
            return await(platform.testWriteAccess(path));
        if (operation == QLatin1String("pickDirectory")) {
            const std::optional<QString> result = await(platform.pickDirectory());
            return result ? QVariant(*result) : QVariant();
        }
    } catch (const std::exception &) {
        return kRaised;
    }
    qFatal("unknown operation");
}

QVariant withPath(QVariant value, const QString &path)
{
    if (value.typeId() == QMetaType::QString && value.toString() == kPathMark)
        return path;
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = withPath(*it, path);
        return map;
    }
    return value;
}

QVariantMap pathArgument()
{
    return {{QStringLiteral("path"), kPathMark}};
}

} // namespace

class TestHostServiceWrappers : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<QTemporaryDir> m_folder;

    void installHost(const std::shared_ptr<HostScript> &script)
    {
        for (const QString &name : kHostChannels)
            engine::MethodChannel(name, m_messenger).setMethodCallHandler([script](engine::MethodCall call) {
                return respond(script, std::move(call));
            });
    }

    QVariant sendVisibility(const QString &method, const QVariant &argument)
    {
        const engine::MethodChannel host(QStringLiteral("com.quorvel/windowVisibility"), m_messenger);
        return await(host.invokeMethod(method, argument));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        for (const QString &name : kHostChannels)
            m_messenger.setMessageHandler(name, nullptr);
    }

    void hostAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("host"); // "": no handler; "answer", "error", "notImplemented"
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QVariant>("sentArguments"); // checked when the host is there
        QTest::addColumn<QString>("logLine");        // pattern of the one console line, "" for none

        const QVariant none;
        const QVariant path = kPathMark;
        const QVariantMap enabledOn{{QStringLiteral("enabled"), true}};
        const QVariantMap enabledOff{{QStringLiteral("enabled"), false}};
        const QVariantMap preferVolumes{{QStringLiteral("preferVolumes"), true}};
        const QString missing = QStringLiteral("^StartupLaunchService missing plugin: MissingPluginException\\(.+\\)$");
        const QString readFailed = QStringLiteral("^Failed to read launch at login status: ");
        const QString updateFailed = QStringLiteral("^Failed to update launch at login status: ");

        // No host: the answers of a platform without the feature.
        QTest::newRow("no host: launch at login reads off") << "isLaunchAtLoginEnabled"
                                                            << "" << none << QVariant(false) << none << missing;
        QTest::newRow("no host: launch at login cannot be set") << "setLaunchAtLogin on"
                                                                << "" << none << QVariant(false) << none << missing;
        QTest::newRow("no host: path unchanged") << "accessSecuredDirectory"
                                                 << "" << none << path << none << "";
        QTest::newRow("no host: bookmark valid") << "checkBookmarkStatus"
                                                 << "" << none << QVariant(true) << none << "";
        QTest::newRow("no host: bookmark ignored") << "createBookmark"
                                                   << "" << none << QVariant("done") << none << "";
        QTest::newRow("no host: writable folder probed") << "testWriteAccess"
                                                         << "" << none << QVariant(true) << none << "";
        QTest::newRow("no host: no picker") << "pickDirectory"
                                            << "" << none << none << none << "";
        QTest::newRow("method unknown to the host counts as missing")
            << "accessSecuredDirectory"
            << "notImplemented" << none << path << QVariant(pathArgument()) << "";

        // A host that answers.
        QTest::newRow("launch at login on") << "isLaunchAtLoginEnabled"
                                            << "answer" << QVariant(true) << QVariant(true) << none << "";
        QTest::newRow("launch at login null reads off") << "isLaunchAtLoginEnabled"
                                                        << "answer" << none << QVariant(false) << none << "";
        QTest::newRow("launch at login not a bool")
            << "isLaunchAtLoginEnabled"
            << "answer" << QVariant("yes") << QVariant(false) << none << readFailed;
        QTest::newRow("switched on") << "setLaunchAtLogin on"
                                     << "answer" << QVariant(true) << QVariant(true) << QVariant(enabledOn) << "";
        QTest::newRow("switching off refused")
            << "setLaunchAtLogin off"
            << "answer" << QVariant(false) << QVariant(false) << QVariant(enabledOff) << "";
        QTest::newRow("granted path") << "accessSecuredDirectory"
                                      << "answer" << QVariant("/granted") << QVariant("/granted")
                                      << QVariant(pathArgument()) << "";
        QTest::newRow("empty grant is absent") << "accessSecuredDirectory"
                                               << "answer" << QVariant("") << none << QVariant(pathArgument()) << "";
        QTest::newRow("null grant is absent") << "accessSecuredDirectory"
                                              << "answer" << none << none << QVariant(pathArgument()) << "";
        QTest::newRow("bookmark with text is valid")
            << "checkBookmarkStatus"
            << "answer" << QVariant("/granted") << QVariant(true) << QVariant(pathArgument()) << "";
        QTest::newRow("bookmark with empty text is not valid")
            << "checkBookmarkStatus"
            << "answer" << QVariant("") << QVariant(false) << QVariant(pathArgument()) << "";
        QTest::newRow("bookmark answer not a text raises")
            << "checkBookmarkStatus"
            << "answer" << QVariant(5) << QVariant(kRaised) << none << "";
        QTest::newRow("bookmark created")
            << "createBookmark"
            << "answer" << QVariant("token") << QVariant("done") << QVariant(pathArgument()) << "";
        QTest::newRow("bookmark creation answer not a text raises")
            << "createBookmark"
            << "answer" << QVariant(5) << QVariant(kRaised) << none << "";
        QTest::newRow("host says not writable")
            << "testWriteAccess"
            << "answer" << QVariant(false) << QVariant(false) << QVariant(pathArgument()) << "";
        QTest::newRow("host says writable")
            << "testWriteAccess"
            << "answer" << QVariant(true) << QVariant(true) << QVariant(pathArgument()) << "";
        QTest::newRow("null write answer is not writable") << "testWriteAccess"
                                                           << "answer" << none << QVariant(false) << none << "";
        QTest::newRow("write answer not a bool raises")
            << "testWriteAccess"
            << "answer" << QVariant("yes") << QVariant(kRaised) << none << "";
        QTest::newRow("picked folder") << "pickDirectory"
                                       << "answer" << QVariant("/picked") << QVariant("/picked")
                                       << QVariant(preferVolumes) << "";
        QTest::newRow("picker cancelled") << "pickDirectory"
                                          << "answer" << none << none << QVariant(preferVolumes) << "";

        // A host that reports an error: the cautious answers.
        QTest::newRow("error: launch at login reads off")
            << "isLaunchAtLoginEnabled"
            << "error" << none << QVariant(false) << none
            << readFailed + QStringLiteral("PlatformException\\(INVALID_ARGUMENTS, Missing arguments, null\\)$");
        QTest::newRow("error: launch at login not changed")
            << "setLaunchAtLogin on"
            << "error" << none << QVariant(false) << none << updateFailed;
        QTest::newRow("error: path absent") << "accessSecuredDirectory"
                                            << "error" << none << none << none << "";
        QTest::newRow("error: bookmark not valid") << "checkBookmarkStatus"
                                                   << "error" << none << QVariant(false) << none << "";
        QTest::newRow("error: bookmark ignored") << "createBookmark"
                                                 << "error" << none << QVariant("done") << none << "";
        QTest::newRow("error: not writable") << "testWriteAccess"
                                             << "error" << none << QVariant(false) << none << "";
        QTest::newRow("error: nothing picked") << "pickDirectory"
                                               << "error" << none << none << none << "";
    }

    void hostAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(QString, host);
        QFETCH(QVariant, answer);
        QFETCH(QVariant, expected);
        QFETCH(QVariant, sentArguments);
        QFETCH(QString, logLine);

        auto script = std::make_shared<HostScript>(HostScript{host, answer, {}});
        if (!host.isEmpty())
            installHost(script);
        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(logLine));

        const QString path = m_folder->path();
        PlatformChannel platform(m_messenger);
        QCOMPARE(runOperation(operation, path, m_messenger, platform), withPath(expected, path));

        QCOMPARE(script->calls.size(), host.isEmpty() ? 0 : 1);
        if (!host.isEmpty() && sentArguments.isValid())
            QCOMPARE(script->calls.first().arguments, withPath(sentArguments, path));
        // Only a missing picker switches callers to the platform's own dialog.
        QCOMPARE(platform.nativeFolderPickerAvailable(),
                 !(operation == QLatin1String("pickDirectory") && host.isEmpty()));
        // The write probe leaves nothing behind.
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void pickerStaysUnavailableOnceMissing()
    {
        PlatformChannel platform(m_messenger);
        QCOMPARE(await(platform.pickDirectory()), std::nullopt);
        installHost(std::make_shared<HostScript>(HostScript{QStringLiteral("answer"), QStringLiteral("/picked"), {}}));
        QCOMPARE(await(platform.pickDirectory()), std::optional(QStringLiteral("/picked")));
        QVERIFY(!platform.nativeFolderPickerAvailable());
    }

    void writeProbeWithoutHost_data()
    {
        QTest::addColumn<QString>("folder"); // relative to the test's folder unless absolute
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("expected");

        QTest::newRow("writable folder") << "" << false << true;
        QTest::newRow("folder that does not exist") << "missing" << false << false;
        QTest::newRow("folder under a regular file") << "file/sub" << false << false;
        QTest::newRow("path of a regular file") << "file" << false << false;
        QTest::newRow("system folder that refuses files") << "/proc" << false << false;
        QTest::newRow("read-only folder") << "locked" << true << false;
        QTest::newRow("empty path") << "<empty>" << false << false;
    }

    void writeProbeWithoutHost()
    {
        QFETCH(QString, folder);
        QFETCH(bool, readOnly);
        QFETCH(bool, expected);

        const QDir root(m_folder->path());
        QFile file(root.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString path = QDir::isAbsolutePath(folder) ? folder : root.filePath(folder);
        if (folder == QLatin1String("<empty>"))
            path.clear();
        if (readOnly) {
            if (geteuid() == 0)
                QSKIP("permissions do not stop the superuser from writing");
            QVERIFY(root.mkdir(folder));
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        PlatformChannel platform(m_messenger);
        QCOMPARE(await(platform.testWriteAccess(path)), expected);
        QCOMPARE(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 readOnly ? QStringList({QStringLiteral("file"), folder}) : QStringList{QStringLiteral("file")});
    }

    void visibility_data()
    {
        QTest::addColumn<QVariantList>("sent"); // setVisible arguments, in order
        QTest::addColumn<QVariantList>("told"); // what listeners heard
        QTest::addColumn<bool>("visible");

        QTest::newRow("shown from the start: true tells nothing") << QVariantList{true} << QVariantList{} << true;
        QTest::newRow("hidden once, however often said") << QVariantList{false, false} << QVariantList{false} << false;
        QTest::newRow("hidden and shown again") << QVariantList{false, true} << QVariantList{false, true} << true;
        QTest::newRow("a text shows the window")
            << QVariantList{false, QStringLiteral("false")} << QVariantList{false, true} << true;
        QTest::newRow("null shows the window") << QVariantList{false, QVariant()} << QVariantList{false, true} << true;
        QTest::newRow("a number shows the window") << QVariantList{false, 0} << QVariantList{false, true} << true;
    }

    void visibility()
    {
        QFETCH(QVariantList, sent);
        QFETCH(QVariantList, told);
        QFETCH(bool, visible);

        WindowVisibilityService service(m_messenger);
        QVERIFY(service.visible());
        service.initialize();
        QSignalSpy spy(&service, &WindowVisibilityService::visibleChanged);
        for (const QVariant &argument : sent)
            QVERIFY(sendVisibility(QStringLiteral("setVisible"), argument).isNull());

        QVariantList heard;
        for (const QList<QVariant> &signal : spy)
            heard.append(signal.first());
        QCOMPARE(heard, told);
        QCOMPARE(service.visible(), visible);
    }

    void visibility_otherMethodsAnsweredWithNullAndIgnored()
    {
        WindowVisibilityService service(m_messenger);
        service.initialize();
        QSignalSpy spy(&service, &WindowVisibilityService::visibleChanged);
        QVERIFY(sendVisibility(QStringLiteral("setHidden"), true).isNull());
        QVERIFY(sendVisibility(QStringLiteral("setVisible "), false).isNull());
        QVERIFY(service.visible());
        QCOMPARE(spy.size(), 0);
    }
};

QUORVEL_TEST_MAIN(TestHostServiceWrappers)
#include "tst_host_service_wrappers.moc"
