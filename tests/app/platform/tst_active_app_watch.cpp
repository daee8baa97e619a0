#include "app/platform/active_app_watch.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

using namespace quorvel;
using app::ActiveAppWatch;
using quorvel::tests::await;

namespace {

namespace names = engine::channel_names;

const QString kEditor = QStringLiteral("/usr/bin/editor");

QVariantMap answer(const QVariant &name, const QVariant &kept)
{
    QVariantMap map;
    if (name.isValid())
        map.insert(names::kAppNameKey, name);
    map.insert(names::kBundleIdKey, kEditor);
    if (kept.isValid())
        map.insert(names::kKeptUntilChangeKey, kept);
    return map;
}

// The host's end of the channel: answers every question about the application in front alike and counts them.
struct Host {
    explicit Host(engine::BinaryMessenger &messenger, QVariantMap reply)
        : channel(names::kActiveApp, messenger, engine::MethodChannel::End::host), reply(std::move(reply))
    {
        channel.setMethodCallHandler([this](const engine::MethodCall &) -> QCoro::Task<QVariant> {
            ++questions;
            co_return this->reply;
        });
    }
    ~Host() { channel.setMethodCallHandler(nullptr); }

    // Tells the application of another window in front, as the host does when the desktop tells it.
    void changeFront() { await(channel.invokeMethod(names::kActiveAppChanged)); }

    engine::MethodChannel channel;
    QVariantMap reply;
    int questions = 0;
};

QString nameOf(const std::optional<app::ActiveAppHelper::AppInfo> &info)
{
    return info ? info->value(names::kAppNameKey) : QStringLiteral("<none>");
}

} // namespace

// The application in front asked once for each change the host tells of, and each time when the host does not keep
// its answer.
class TestActiveAppWatch : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;

private slots:
    void asksOncePerChange_whenTheHostKeepsItsAnswer_data()
    {
        QTest::addColumn<QVariantMap>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("questions"); // for three questions, a change, and two more

        QTest::newRow("kept until a change") << answer("Editor", true) << "Editor" << 2;
        QTest::newRow("not said to be kept") << answer("Editor", QVariant()) << "Editor" << 5;
        QTest::newRow("said not to be kept") << answer("Editor", false) << "Editor" << 5;
        QTest::newRow("no name: nothing to keep") << answer(QVariant(), true) << "<none>" << 5;
    }

    void asksOncePerChange_whenTheHostKeepsItsAnswer()
    {
        QFETCH(QVariantMap, reply);
        QFETCH(QString, name);
        QFETCH(int, questions);
        Host host(m_messenger, reply);
        ActiveAppWatch watch(m_messenger);

        for (int i = 0; i < 3; ++i)
            QCOMPARE(nameOf(await(watch.current())), name);
        host.changeFront();
        QVERIFY(!watch.kept());
        for (int i = 0; i < 2; ++i)
            QCOMPARE(nameOf(await(watch.current())), name);
        QCOMPARE(host.questions, questions);
        QCOMPARE(bool(watch.kept()), questions == 2);
    }

    // An answer that crosses the host's word of a change names the window that has just left the front: it counts
    // once, and the next question asks again.
    void aChangeToldWhileAsking_isNotOverlooked()
    {
        Host host(m_messenger, answer("Editor", true));
        ActiveAppWatch watch(m_messenger);
        QCoro::Task<std::optional<app::ActiveAppHelper::AppInfo>> asking = watch.current();
        QCoro::Task<QVariant> told = host.channel.invokeMethod(names::kActiveAppChanged);
        QCOMPARE(nameOf(await(std::move(asking))), QStringLiteral("Editor"));
        await(std::move(told));
        QVERIFY(!watch.kept());

        host.reply = answer("Paint", true);
        QCOMPARE(nameOf(await(watch.current())), QStringLiteral("Paint"));
        QCOMPARE(host.questions, 2);
        QVERIFY(watch.kept());
    }

    // Each change the host tells of reaches the listener once, after the kept answer is dropped.
    void tellsItsListenerOfEachChange_afterDroppingTheAnswer()
    {
        Host host(m_messenger, answer("Editor", true));
        ActiveAppWatch watch(m_messenger);
        QList<bool> keptWhenTold;
        watch.setChangeListener([&] { keptWhenTold.append(bool(watch.kept())); });
        await(watch.current());
        host.changeFront();
        await(watch.current());
        host.changeFront();
        QCOMPARE(keptWhenTold, (QList<bool>{false, false}));

        watch.setChangeListener(nullptr);
        host.changeFront();
        QCOMPARE(keptWhenTold.size(), 2);
    }

    void withoutAHost_nothingIsKept()
    {
        ActiveAppWatch watch(m_messenger);
        QCOMPARE(nameOf(await(watch.current())), QStringLiteral("<none>"));
        QVERIFY(!watch.kept());
    }
};

QUORVEL_TEST_MAIN(TestActiveAppWatch)
#include "tst_active_app_watch.moc"
