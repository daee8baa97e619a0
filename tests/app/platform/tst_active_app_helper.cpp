#include "app/platform/active_app_helper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

using namespace quorvel;
using app::ActiveAppHelper;
using app::RunningAppInfo;
using quorvel::tests::await;

namespace {

namespace names = engine::channel_names;

const QString kRaised = QStringLiteral("<raised>");
const QString kNoHost = QStringLiteral("<no host>");
const QString kHostError = QStringLiteral("<host error>");
const QString kNotImplemented = QStringLiteral("<not implemented>");

// How the made-up host answers each method: a value, or one of the marks above.
using Script = QHash<QString, QVariant>;

struct Host {
    Script script;
    QList<engine::MethodCall> calls;
};

QCoro::Task<QVariant> respond(std::shared_ptr<Host> host, engine::MethodCall call)
{
    host->calls.append(call);
    const QVariant reply = host->script.value(call.method);
    if (reply == QVariant(kHostError))
        throw engine::PlatformException(QStringLiteral("error"), QStringLiteral("the desktop did not answer"));
    if (reply == QVariant(kNotImplemented))
        throw engine::MethodNotImplementedException();
    co_return reply;
}

QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap result;
    for (const auto &[key, value] : entries)
        result.insert(key, value);
    return result;
}

QVariant info(const QVariant &name, const QVariant &bundleId = QVariant())
{
    QVariantMap result;
    if (name.isValid())
        result.insert(QStringLiteral("name"), name);
    if (bundleId.isValid())
        result.insert(QStringLiteral("bundleId"), bundleId);
    return result;
}

// The helper's answers as values: none as an invalid QVariant, an exception that reaches the caller as kRaised.
QVariant asValue(const std::optional<ActiveAppHelper::AppInfo> &result)
{
    if (!result)
        return QVariant();
    QVariantMap map;
    for (auto it = result->begin(); it != result->end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariant asValue(const std::optional<QByteArray> &result)
{
    return result ? QVariant(*result) : QVariant();
}

QVariant asValue(const QList<RunningAppInfo> &apps)
{
    QVariantList list;
    for (const RunningAppInfo &app : apps)
        list.append(map({{QStringLiteral("name"), app.name},
                         {QStringLiteral("bundleId"), app.bundleId},
                         {QStringLiteral("icon"), app.icon ? QVariant(*app.icon) : QVariant()}}));
    return list;
}

} // namespace

// The application's questions about the desktop's applications, against a host that answers, fails or is missing.
class TestActiveAppHelper : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::shared_ptr<Host> m_host;

    void install(const Script &script)
    {
        m_host = std::make_shared<Host>();
        m_host->script = script;
        bool missing = false;
        for (const QVariant &reply : script)
            missing = missing || reply == QVariant(kNoHost);
        if (missing)
            return;
        std::shared_ptr<Host> host = m_host;
        engine::MethodChannel(names::kActiveApp, m_messenger).setMethodCallHandler([host](engine::MethodCall call) {
            return respond(host, std::move(call));
        });
    }

    QStringList calledMethods() const
    {
        QStringList methods;
        for (const engine::MethodCall &call : m_host->calls)
            methods.append(call.method);
        return methods;
    }

    template <typename T> QVariant run(QCoro::Task<T> task)
    {
        try {
            return asValue(await(std::move(task)));
        } catch (const std::exception &) {
            return kRaised;
        }
    }

private slots:
    void init() { ActiveAppHelper::clearIconCacheForTests(); }

    void cleanup() { m_messenger.setMessageHandler(names::kActiveApp, nullptr); }

    void activeAppInfo_data()
    {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QVariant>("expected");
        const QString editor = QStringLiteral("/usr/bin/editor");
        QTest::newRow("no host") << QVariant(kNoHost) << QVariant();
        QTest::newRow("host error") << QVariant(kHostError) << QVariant();
        QTest::newRow("method unknown to the host") << QVariant(kNotImplemented) << QVariant();
        QTest::newRow("null answer") << QVariant() << QVariant();
        QTest::newRow("name and bundle id") << info("Editor", editor) << info("Editor", editor);
        QTest::newRow("empty bundle id left out") << info("Editor", "") << info("Editor");
        QTest::newRow("no bundle id") << info("Editor") << info("Editor");
        QTest::newRow("empty name: none") << info("", editor) << QVariant();
        QTest::newRow("no name: none") << info(QVariant(), editor) << QVariant();
        QTest::newRow("name not a text") << info(5, editor) << QVariant(kRaised);
        QTest::newRow("bundle id not a text") << info("Editor", 5) << QVariant(kRaised);
        QTest::newRow("answer not a map") << QVariant(QStringLiteral("Editor")) << QVariant(kRaised);
        QVariantMap kept = info("Editor", editor).toMap();
        kept.insert(QStringLiteral("keptUntilChange"), true);
        QTest::newRow("kept until a change: the same application") << QVariant(kept) << info("Editor", editor);
        kept.insert(QStringLiteral("keptUntilChange"), QStringLiteral("yes"));
        QTest::newRow("kept-until-change not a bool") << QVariant(kept) << QVariant(kRaised);
    }

    void activeAppInfo()
    {
        QFETCH(QVariant, reply);
        QFETCH(QVariant, expected);
        install({{names::kGetActiveAppInfo, reply}});
        QCOMPARE(run(ActiveAppHelper::getActiveAppInfo(m_messenger)), expected);
    }

    void activeAppName_data()
    {
        QTest::addColumn<QVariant>("infoReply");
        QTest::addColumn<QVariant>("nameReply");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QStringList>("asked");
        const QStringList both{names::kGetActiveAppInfo, names::kGetActiveAppName};
        const QStringList infoOnly{names::kGetActiveAppInfo};
        QTest::newRow("the info's name, as it is")
            << info(" Editor ") << QVariant("Terminal") << QVariant(" Editor ") << infoOnly;
        QTest::newRow("blank name: asked by name")
            << info("  ") << QVariant("Terminal") << QVariant("Terminal") << both;
        QTest::newRow("empty name: asked by name")
            << info("", "/usr/bin/x") << QVariant("Terminal") << QVariant("Terminal") << both;
        QTest::newRow("host errors: Unknown")
            << QVariant(kHostError) << QVariant(kHostError) << QVariant("Unknown") << both;
        QTest::newRow("no host: raised") << QVariant(kNoHost) << QVariant(kNoHost) << QVariant(kRaised)
                                         << QStringList();
        QTest::newRow("name method unknown: raised")
            << QVariant() << QVariant(kNotImplemented) << QVariant(kRaised) << both;
        QTest::newRow("name answer not a text: raised") << QVariant() << QVariant(7) << QVariant(kRaised) << both;
        QTest::newRow("null name answer: raised") << QVariant() << QVariant() << QVariant(kRaised) << both;
        QTest::newRow("info of the wrong shape: raised")
            << QVariant(QStringLiteral("Editor")) << QVariant("Terminal") << QVariant(kRaised) << infoOnly;
    }

    void activeAppName()
    {
        QFETCH(QVariant, infoReply);
        QFETCH(QVariant, nameReply);
        QFETCH(QVariant, expected);
        QFETCH(QStringList, asked);
        install({{names::kGetActiveAppInfo, infoReply}, {names::kGetActiveAppName, nameReply}});
        QVariant result;
        try {
            result = await(ActiveAppHelper::getActiveAppName(m_messenger));
        } catch (const std::exception &) {
            result = kRaised;
        }
        QCOMPARE(result, expected);
        QCOMPARE(calledMethods(), asked);
    }

    void runningApps_data()
    {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QVariant>("expected");
        const QByteArray icon("\x89PNG editor");
        const QVariant none;
        QTest::newRow("no host") << QVariant(kNoHost) << QVariant(QVariantList());
        QTest::newRow("host error") << QVariant(kHostError) << QVariant(QVariantList());
        QTest::newRow("null answer") << QVariant() << QVariant(QVariantList());
        QTest::newRow("entries in the host's order, incomplete ones left out")
            << QVariant(QVariantList{
                   map({{"name", "Editor"}, {"bundleId", "/usr/bin/editor"}, {"icon", icon}}),
                   QStringLiteral("not a map"),
                   map({{"name", "Nameless"}}),          // no bundle id
                   map({{"bundleId", "/usr/bin/anon"}}), // no name
                   map({{"name", "Viewer"}, {"bundleId", "/usr/bin/viewer"}, {"icon", "not bytes"}}),
               })
            << QVariant(QVariantList{
                   map({{"name", "Editor"}, {"bundleId", "/usr/bin/editor"}, {"icon", icon}}),
                   map({{"name", "Viewer"}, {"bundleId", "/usr/bin/viewer"}, {"icon", none}}),
               });
        QTest::newRow("name not a text") << QVariant(QVariantList{map({{"name", 3}, {"bundleId", "/usr/bin/x"}})})
                                         << QVariant(kRaised);
        QTest::newRow("answer not a list") << QVariant(map({{"name", "Editor"}})) << QVariant(kRaised);
    }

    void runningApps()
    {
        QFETCH(QVariant, reply);
        QFETCH(QVariant, expected);
        install({{names::kGetRunningApps, reply}});
        QCOMPARE(run(ActiveAppHelper::getRunningApps(m_messenger)), expected);
    }

    // Icons that came with the list need no question of their own; one without a bundle id is kept under its name.
    void runningApps_fillTheIconCache()
    {
        const QByteArray editorIcon("\x89PNG editor");
        const QByteArray toolIcon("\x89PNG tool");
        install({{names::kGetRunningApps,
                  QVariantList{map({{"name", "Editor"}, {"bundleId", "/usr/bin/editor"}, {"icon", editorIcon}}),
                               map({{"name", "Tool"}, {"bundleId", ""}, {"icon", toolIcon}})}},
                 {names::kGetAppIcon, kHostError}});
        QCOMPARE(await(ActiveAppHelper::getRunningApps(m_messenger)).size(), 1);
        QCOMPARE(await(ActiveAppHelper::getAppIconCached(QStringLiteral("/usr/bin/editor"), m_messenger)),
                 std::optional<QByteArray>(editorIcon));
        QCOMPARE(await(ActiveAppHelper::getAppIconCached(QStringLiteral("Tool"), m_messenger)),
                 std::optional<QByteArray>(toolIcon));
        QCOMPARE(calledMethods(), QStringList{names::kGetRunningApps});
    }

    void appIconCached_data()
    {
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("callsForTwoLookups");
        const QByteArray png("\x89PNG editor");
        QTest::newRow("an icon: asked once, then kept") << "/usr/bin/editor" << QVariant(png) << QVariant(png) << 1;
        QTest::newRow("empty bundle id: nothing asked") << "" << QVariant(png) << QVariant() << 0;
        QTest::newRow("null answer: not kept") << "/usr/bin/editor" << QVariant() << QVariant() << 2;
        QTest::newRow("empty bytes: not kept")
            << "/usr/bin/editor" << QVariant(QByteArray()) << QVariant(QByteArray()) << 2;
        QTest::newRow("no host") << "/usr/bin/editor" << QVariant(kNoHost) << QVariant() << 0;
        QTest::newRow("host error: not kept") << "/usr/bin/editor" << QVariant(kHostError) << QVariant() << 2;
        QTest::newRow("answer not bytes")
            << "/usr/bin/editor" << QVariant(QStringLiteral("png")) << QVariant(kRaised) << 2;
    }

    void appIconCached()
    {
        QFETCH(QString, bundleId);
        QFETCH(QVariant, reply);
        QFETCH(QVariant, expected);
        QFETCH(int, callsForTwoLookups);
        install({{names::kGetAppIcon, reply}});
        QCOMPARE(run(ActiveAppHelper::getAppIconCached(bundleId, m_messenger)), expected);
        QCOMPARE(run(ActiveAppHelper::getAppIconCached(bundleId, m_messenger)), expected);
        QCOMPARE(m_host->calls.size(), callsForTwoLookups);
        for (const engine::MethodCall &call : std::as_const(m_host->calls))
            QCOMPARE(call.arguments, QVariant(map({{"bundleId", bundleId}})));
    }
};

QUORVEL_TEST_MAIN(TestActiveAppHelper)
#include "tst_active_app_helper.moc"
