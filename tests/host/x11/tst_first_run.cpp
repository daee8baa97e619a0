#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <csignal>

using namespace quorvel;
using quorvel::tests::SqliteFile;
using quorvel::tests::TestEnvironment;
using quorvel::tests::X11Program;

namespace {

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

// Keys go to the window that has the keyboard, and the program handles them in order: a key that opens or closes a
// window is followed by a wait for the keyboard to reach the window the next keys are for.
void key(const QString &name)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), name});
}

void type(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

// The step the configurator last saved in the host's registry; nothing once the set-up is complete.
std::optional<quint32> savedStep()
{
    return host::FileRegistryStore(X11Program::registryPath())
        .readDWord(host::registry_names::kBootstrapKey, QStringLiteral("ProgressStep"));
}

// A visible window of this title (the host's file dialogs), or the empty text.
QString dialogWindow(const QString &title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
        .section(QLatin1Char('\n'), 0, 0);
}

bool runsTheProgram(qint64 pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith(QUORVEL_BINARY);
}

// The parent of a process, or 0.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks, so the fields are read after its closing bracket.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// The program's processes on this test's home (other tests may run the program at the same time). A process the
// program forks to start another one shows the program's command line until it runs the other one: it is left out.
QList<qint64> programsOfThisHome()
{
    QList<qint64> pids;
    const QByteArray home = "HOME=" + TestEnvironment::current()->home().toLocal8Bit();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !runsTheProgram(pid) || runsTheProgram(parentOf(pid)))
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(home))
            pids.append(pid);
    }
    return pids;
}

QString database()
{
    return TestEnvironment::current()->home() + QStringLiteral("/.local/share/Quorvel/Quorvel_DB.db");
}

} // namespace

// A new user's first run, by keyboard as a user may walk it, in the real program on a virtual X server.
class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void configurator_leadsToAPanelWithTheAnswers()
    {
        QTemporaryDir place;
        const QString root = place.filePath(QStringLiteral("Drive"));
        QVERIFY(QDir().mkpath(root));
        const QString logo = place.filePath(QStringLiteral("studio.png"));
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(logo));

        X11Program program;
        QVERIFY(program.start());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = X11Program::panelWindow()).isEmpty(), 20000);
        // The step list shows its own colour once the answers so far are loaded (the first field has the focus) and
        // the start's cover is gone; then a click on the list (it takes no input) brings the keyboard here.
        QRect frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = X11Program::geometryOf(window)).width() > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(QPoint(frame.x() + 2, frame.bottom() - 2)),
                                  app::AppColors::configuratorTimeline(), 20000);
        xdotool({QStringLiteral("mousemove"), QString::number(frame.x() + 60), QString::number(frame.bottom() - 60),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), window, 20000);

        key(QStringLiteral("space")); // the first language: Polski
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(1), 20000);

        type(QStringLiteral("Zlecenia"));
        key(QStringLiteral("Tab"));
        key(QStringLiteral("space")); // the folder picker
        QString dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = dialogWindow(QStringLiteral("Find Directory"))).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), dialog, 20000);
        type(root);
        key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(dialogWindow(QStringLiteral("Find Directory")).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), window, 20000);
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(2), 20000);
        QVERIFY(QFileInfo(root + QStringLiteral("/Zlecenia")).isDir());

        key(QStringLiteral("Return")); // the naming preset as it is
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(3), 20000);
        type(QStringLiteral("12,50"));
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(4), 20000);
        type(QStringLiteral("2500"));
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(5), 20000);
        type(QStringLiteral("Studio Anna"));
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(6), 20000);

        key(QStringLiteral("space")); // the logo picker
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = dialogWindow(QStringLiteral("^Open$"))).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), dialog, 20000);
        type(logo);
        key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(dialogWindow(QStringLiteral("^Open$")).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), window, 20000);
        key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(savedStep(), std::optional<quint32>(7), 20000);

        const qint64 configurator = program.pid();
        key(QStringLiteral("Return")); // Launch
        QTRY_VERIFY_WITH_TIMEOUT(!program.isRunning(), 10000);
        QList<qint64> running;
        QTRY_COMPARE_WITH_TIMEOUT((running = programsOfThisHome()).size(), 1, 10000);
        const qint64 normal = running.first();
        QVERIFY(normal != configurator);
        const auto stop = qScopeGuard([normal] { ::kill(static_cast<pid_t>(normal), SIGTERM); });

        // The new process imports the answers once, then its host forgets them.
        QTRY_VERIFY_WITH_TIMEOUT(
            !host::FileRegistryStore(X11Program::registryPath())
                 .exists(host::registry_names::kBootstrapKey, QStringLiteral("BootstrapClientName")),
            20000);
        QVERIFY(QFile::exists(database()));
        const SqliteFile file(database());
        const auto setting = [&file](const char *key) {
            return file.scalar(QStringLiteral("SELECT value FROM settings WHERE key = '%1'").arg(QLatin1String(key)));
        };
        QCOMPARE(setting("directory_path"), root);
        QCOMPARE(setting("catalog_name"), QStringLiteral("Zlecenia"));
        QCOMPARE(setting("default_rate"), QStringLiteral("12.50"));
        QCOMPARE(setting("order_folder_format"), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QCOMPARE(file.rows(QStringLiteral("SELECT company_name FROM user")),
                 QStringList{QStringLiteral("Studio Anna")});
        QCOMPARE(file.scalar(QStringLiteral("SELECT monthly_revenue_goal FROM user")).toDouble(), 2500.0);
        QVERIFY(file.scalar(QStringLiteral("SELECT logo_path FROM user")).endsWith(QStringLiteral("/logo_studio.png")));
        const QString clientFolder = file.scalar(QStringLiteral("SELECT directory_path FROM klient"));
        QCOMPARE(QDir::cleanPath(clientFolder), QDir::cleanPath(root + QStringLiteral("/Zlecenia/Studio Anna")));
        QVERIFY(QFileInfo(clientFolder).isDir());
        const engine::Preferences preferences(TestEnvironment::current()->home() +
                                              QStringLiteral("/.config/Quorvel/preferences.ini"));
        QCOMPARE(preferences.getString(QStringLiteral("selected_language")),
                 std::optional<QString>(QStringLiteral("pl")));
        // And it shows the panel.
        QTRY_VERIFY_WITH_TIMEOUT(!X11Program::panelWindow().isEmpty(), 10000);
    }
};

QUORVEL_TEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
