#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel;
using quorvel::tests::TestEnvironment;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString registryPath()
{
    return TestEnvironment::current()->home() + QStringLiteral("/.config/Quorvel/registry.json");
}

// The panel's window: the one visible top-level window called "quorvel".
QString panelWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QStringLiteral("^quorvel$")})
        .section(QLatin1Char('\n'), 0, 0);
}

QRect geometryOf(const QString &window)
{
    const QString shell = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                          QStringLiteral("--shell"), window});
    const auto value = [&shell](const char *name) {
        const auto match = QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                              QRegularExpression::MultilineOption)
                               .match(shell);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

std::optional<quint32> savedLeft()
{
    return host::FileRegistryStore(registryPath()).readDWord(host::registry_names::kHostKey,
                                                              host::registry_names::kWindowLeft);
}

} // namespace

// The real program on a virtual X server with a window manager.
class TestPanel : public QObject {
    Q_OBJECT

    QProcess m_program;

    void start()
    {
        m_program.setProgram(QStringLiteral(QUORVEL_BINARY));
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start();
        QVERIFY(m_program.waitForStarted());
    }

    void stop()
    {
        m_program.terminate();
        QVERIFY(m_program.waitForFinished(10000));
    }

private slots:
    void initTestCase()
    {
        host::FileRegistryStore registry(registryPath());
        QVERIFY(registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                               host::RegistryStore::Value::dword(1)));
    }

    void panel_standsTopRightOutOfTheTaskBarAndComesBackWhereItWasLeft()
    {
        start();
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = panelWindow()).isEmpty(), 20000);
        // The virtual screen is 1920 by 1080 and openbox reserves nothing of it.
        QTRY_COMPARE_WITH_TIMEOUT(geometryOf(window), QRect(1482, 10, 428, 700), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                               QStringLiteral("_NET_WM_STATE")})
                                     .contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")),
                                 5000);

        run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window, QStringLiteral("300"),
                                        QStringLiteral("200")});
        QTRY_COMPARE_WITH_TIMEOUT(savedLeft(), std::optional<quint32>(300), 5000);
        stop();

        start();
        QTRY_VERIFY_WITH_TIMEOUT(!(window = panelWindow()).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(geometryOf(window), QRect(300, 200, 428, 700), 5000);
        stop();
    }
};

QUORVEL_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
