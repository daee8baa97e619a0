#include "app/platform/active_app_helper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/active_app_channel.h"
#include "host/os/memory_desktop_apps.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

using namespace quorvel;
using host::DesktopApps;
using host::MemoryDesktopApps;
using quorvel::tests::await;

Q_DECLARE_METATYPE(quorvel::host::DesktopApps::Window)

namespace {

namespace names = engine::channel_names;

using Window = DesktopApps::Window;

QVariantMap listed(const QString &name, const QString &bundleId, const QByteArray &icon = QByteArray())
{
    QVariantMap map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("bundleId"), bundleId);
    if (!icon.isEmpty())
        map.insert(QStringLiteral("icon"), icon);
    return map;
}

} // namespace

// "com.example.quorvel/active_app" on a made-up desktop.
class TestActiveAppChannel : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<MemoryDesktopApps> m_apps;
    std::unique_ptr<host::ActiveAppChannel> m_channel;

    QVariant invoke(const QString &method, const QVariant &arguments = {})
    {
        return await(engine::MethodChannel(names::kActiveApp, m_messenger).invokeMethod(method, arguments));
    }

private slots:
    void init()
    {
        app::ActiveAppHelper::clearIconCacheForTests();
        m_apps = std::make_unique<MemoryDesktopApps>();
        m_channel = std::make_unique<host::ActiveAppChannel>(m_messenger, *m_apps);
    }

    void cleanup()
    {
        m_channel.reset();
        m_apps.reset();
    }

    void activeApp_namedByTheDesktopThenTheProgramThenTheTitle_data()
    {
        QTest::addColumn<bool>("hasWindow");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("desktopName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className"); // what the window names its program's class; "" when nothing

        QTest::newRow("the desktop entry's name") << true << "/usr/bin/gimp-2.10"
                                                  << "GNU Image Manipulation Program"
                                                  << "poster.xcf-1.0 (RGB)"
                                                  << "GNU Image Manipulation Program"
                                                  << "";
        QTest::newRow("no entry: the program's file name") << true << "/opt/Studio Tools/inkscape"
                                                           << ""
                                                           << "logo.svg - Inkscape"
                                                           << "inkscape"
                                                           << "";
        QTest::newRow("a file name with a dot stays whole") << true << "/opt/setup/Setup.EXE"
                                                            << ""
                                                            << "Setup"
                                                            << "Setup.EXE"
                                                            << "";
        QTest::newRow("program unknown: the title") << true << ""
                                                    << ""
                                                    << "Notes — draft"
                                                    << "Notes — draft"
                                                    << "";
        QTest::newRow("program unknown and untitled") << true << ""
                                                      << ""
                                                      << ""
                                                      << "Unknown"
                                                      << "";
        QTest::newRow("program not found: its class") << true << ""
                                                      << ""
                                                      << "Calculator"
                                                      << "XCalc"
                                                      << "XCalc";
        QTest::newRow("no window in front") << false << ""
                                            << ""
                                            << ""
                                            << "Unknown"
                                            << "";
    }

    void activeApp_namedByTheDesktopThenTheProgramThenTheTitle()
    {
        QFETCH(bool, hasWindow);
        QFETCH(QString, path);
        QFETCH(QString, desktopName);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, className);
        if (hasWindow)
            m_apps->setActiveWindow(Window{7, path, title, className});
        if (!desktopName.isEmpty())
            m_apps->setDisplayName(path, desktopName);

        QVariantMap expected;
        expected.insert(QStringLiteral("name"), name);
        // Only when the program is known, by its path or else by its class.
        const QString program = path.isEmpty() ? className : path;
        if (!program.isEmpty())
            expected.insert(QStringLiteral("bundleId"), program);
        // Kept until the desktop puts another window in front, unless named by a title that may change meanwhile.
        if (!hasWindow || !program.isEmpty())
            expected.insert(QStringLiteral("keptUntilChange"), true);
        QCOMPARE(invoke(names::kGetActiveAppInfo), QVariant(expected));
        QCOMPARE(invoke(names::kGetActiveAppName), QVariant(name));
    }

    // Asked each second, the channel asks the desktop only after it told of another window in front, and tells the
    // application's end of each such change; a window named by its title (its program unknown) is asked for each
    // time, as its title may change while it stays in front.
    void activeApp_askedOfTheDesktopOncePerChange_data()
    {
        QTest::addColumn<QList<Window>>("fronts"); // id 0: nothing in front
        QTest::addColumn<QStringList>("names");    // what each of three questions after each change answers
        QTest::addColumn<int>("desktopQuestions");

        const Window editor{1, QStringLiteral("/usr/bin/editor"), QStringLiteral("a.txt")};
        const Window paint{2, QStringLiteral("/opt/paint/paint"), QStringLiteral("Paint")};
        const Window remote{3, QString(), QStringLiteral("Remote")};
        QTest::newRow("programs") << QList<Window>{editor, paint, editor} << QStringList{"editor", "paint", "editor"}
                                  << 3;
        QTest::newRow("the same window put in front again")
            << QList<Window>{editor, editor} << QStringList{"editor", "editor"} << 2;
        QTest::newRow("nothing in front") << QList<Window>{Window{}, paint} << QStringList{"Unknown", "paint"} << 2;
        QTest::newRow("a window known by its title alone")
            << QList<Window>{remote, paint} << QStringList{"Remote", "paint"} << 3 + 1;
    }

    void activeApp_askedOfTheDesktopOncePerChange()
    {
        QFETCH(QList<Window>, fronts);
        QFETCH(QStringList, names);
        QFETCH(int, desktopQuestions);
        QVERIFY(m_channel->followsDesktopChanges());
        int told = 0;
        engine::MethodChannel application(names::kActiveApp, m_messenger, engine::MethodChannel::End::application);
        application.setMethodCallHandler([&told](const engine::MethodCall &call) -> QCoro::Task<QVariant> {
            told += call.method == names::kActiveAppChanged;
            co_return QVariant();
        });

        for (qsizetype i = 0; i < fronts.size(); ++i) {
            m_apps->setActiveWindow(fronts.at(i).id ? std::optional<Window>(fronts.at(i)) : std::nullopt);
            for (int second = 0; second < 3; ++second)
                QCOMPARE(invoke(names::kGetActiveAppName), QVariant(names.at(i)));
        }
        QCOMPARE(m_apps->activeWindowRequests(), desktopQuestions);
        QTRY_COMPARE(told, fronts.size());
        application.setMethodCallHandler(nullptr);
    }

    void runningApps_onePerProgramInTheDesktopsOrder()
    {
        const QByteArray editorIcon("\x89PNG editor");
        m_apps->setProgramWindows({
            Window{1, QStringLiteral("/usr/bin/editor"), QStringLiteral("report.txt - Editor")},
            Window{2, QStringLiteral("/usr/bin/viewer"), QString()}, // untitled: not listed
            Window{3, QString(), QStringLiteral("Remote window")},   // program unknown: not listed
            Window{4, QStringLiteral("/usr/bin/editor"), QStringLiteral("notes.txt - Editor")},
            Window{5, QStringLiteral("/opt/paint/paint"), QStringLiteral("Paint")},
            Window{6, QStringLiteral("/usr/bin/viewer"), QStringLiteral("photo.jpg")},
            // Programs not found: known by their windows' class, one entry a class.
            Window{7, QString(), QStringLiteral("Calculator"), QStringLiteral("XCalc")},
            Window{8, QString(), QStringLiteral("Calculator (2)"), QStringLiteral("XCalc")},
            Window{9, QString(), QString(), QStringLiteral("XLogo")}, // untitled: not listed
        });
        m_apps->setDisplayName(QStringLiteral("/usr/bin/editor"), QStringLiteral("Text Editor"));
        m_apps->setIcon(QStringLiteral("/usr/bin/editor"), editorIcon);

        const QVariantList expected{
            listed(QStringLiteral("Text Editor"), QStringLiteral("/usr/bin/editor"), editorIcon),
            listed(QStringLiteral("paint"), QStringLiteral("/opt/paint/paint")),
            listed(QStringLiteral("viewer"), QStringLiteral("/usr/bin/viewer")),
            listed(QStringLiteral("XCalc"), QStringLiteral("XCalc"))};
        QCOMPARE(invoke(names::kGetRunningApps), QVariant(expected));
        // One icon a program, made when its first window is met.
        QCOMPARE(m_apps->iconRequests(),
                 (QStringList{QStringLiteral("/usr/bin/editor"), QStringLiteral("/opt/paint/paint"),
                              QStringLiteral("/usr/bin/viewer"), QStringLiteral("XCalc")}));
    }

    void appIcon_answersBytesOrNull_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QVariant>("expected");
        const QByteArray png("\x89PNG tool");
        const auto bundle = [](const QVariant &value) {
            return QVariant(QVariantMap{{QStringLiteral("bundleId"), value}});
        };
        QTest::newRow("a known program") << bundle(QStringLiteral("/usr/bin/tool")) << QVariant(png);
        QTest::newRow("nothing at the path") << bundle(QStringLiteral("/usr/bin/gone")) << QVariant();
        QTest::newRow("empty bundle id") << bundle(QString()) << QVariant();
        QTest::newRow("bundle id not a text") << bundle(12) << QVariant();
        QTest::newRow("no arguments") << QVariant() << QVariant();
        QTest::newRow("arguments not a map") << QVariant(QStringLiteral("/usr/bin/tool")) << QVariant();
    }

    void appIcon_answersBytesOrNull()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QVariant, expected);
        m_apps->setIcon(QStringLiteral("/usr/bin/tool"), QByteArray("\x89PNG tool"));
        QCOMPARE(invoke(names::kGetAppIcon, arguments), expected);
        // The host keeps nothing: the same question makes the icon again.
        QCOMPARE(invoke(names::kGetAppIcon, arguments), expected);
    }

    // The application keeps every icon it got: the desktop makes each program's icon once, the list's included.
    void iconsOfTheApplication_madeOncePerProgram()
    {
        using app::ActiveAppHelper;
        const QByteArray editorIcon("\x89PNG editor");
        const QByteArray toolIcon("\x89PNG tool");
        m_apps->setProgramWindows({Window{1, QStringLiteral("/usr/bin/editor"), QStringLiteral("Editor")}});
        m_apps->setIcon(QStringLiteral("/usr/bin/editor"), editorIcon);
        m_apps->setIcon(QStringLiteral("/usr/bin/tool"), toolIcon);

        QCOMPARE(await(ActiveAppHelper::getRunningApps(m_messenger)).size(), 1);
        for (int lookup = 0; lookup < 2; ++lookup) {
            QCOMPARE(await(ActiveAppHelper::getAppIconCached(QStringLiteral("/usr/bin/editor"), m_messenger)),
                     std::optional<QByteArray>(editorIcon));
            QCOMPARE(await(ActiveAppHelper::getAppIconCached(QStringLiteral("/usr/bin/tool"), m_messenger)),
                     std::optional<QByteArray>(toolIcon));
            QCOMPARE(await(ActiveAppHelper::getAppIconCached(QStringLiteral("/usr/bin/gone"), m_messenger)),
                     std::nullopt);
        }
        QCOMPARE(m_apps->iconRequests(),
                 (QStringList{QStringLiteral("/usr/bin/editor"), QStringLiteral("/usr/bin/tool"),
                              QStringLiteral("/usr/bin/gone"), QStringLiteral("/usr/bin/gone")}));
    }

    void unknownMethod_isNotImplemented()
    {
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException, invoke(QStringLiteral("getFrontmostApp")));
    }

    void popover_servesTheChannel()
    {
        tests::HostPanel panel;
        host::MemoryDesktopApps *apps = panel.apps;
        QVERIFY(panel.create());
        apps->setActiveWindow(Window{9, QStringLiteral("/usr/bin/editor"), QStringLiteral("Editor")});
        QCOMPARE(panel.invoke(names::kActiveApp, names::kGetActiveAppName), QVariant(QStringLiteral("editor")));
    }
};

QUORVEL_TEST_MAIN(TestActiveAppChannel)
#include "tst_active_app_channel.moc"
