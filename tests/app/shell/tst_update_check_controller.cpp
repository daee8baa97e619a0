#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/platform/http_client.h"
#include "app/platform/update_checker.h"
#include "app/shell/update_check_controller.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/local_http_server.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

using quorvel::tests::pngPath;

namespace {

// The update server as the test scripts it: every request gets `response`, or fails when `fails` is set.
struct Script {
    int requests = 0;
    HttpResponse response;
    bool fails = false;
};

class ScriptedClient final : public HttpClient {
public:
    explicit ScriptedClient(Script *script) : m_script(script) {}
    QCoro::Task<HttpResponse> get(QUrl, HttpLimits) override
    {
        ++m_script->requests;
        if (m_script->fails)
            throw HttpError("connection refused");
        co_return std::as_const(m_script->response); // QCoro moves from a non-const lvalue
    }

private:
    Script *m_script;
};

HttpResponse manifest(const QString &version, const QString &url, const QString &notes = QStringLiteral("Faster."))
{
    HttpResponse response;
    response.status = 200;
    response.reason = QStringLiteral("OK");
    response.body = QStringLiteral("{\"version\":\"%1\",\"downloadUrl\":\"%2\",\"notes\":\"%3\"}")
                        .arg(version, url, notes)
                        .toUtf8();
    return response;
}

QuorvelDialogAction *action(QWidget *dialog, const QString &text)
{
    for (QuorvelDialogAction *button : dialog->findChildren<QuorvelDialogAction *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestUpdateCheckController : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    engine::Preferences *m_preferences = nullptr;
    Script m_script;
    QList<QUrl> m_opened;
    std::unique_ptr<UpdateCheckController> m_updates;

    std::unique_ptr<UpdateCheckController> controller()
    {
        const auto checkers = [this] {
            return std::make_unique<UpdateChecker>(QStringLiteral("https://updates.example.com"), *m_preferences,
                                                   QStringLiteral("1.4.2"),
                                                   [this] { return std::make_unique<ScriptedClient>(&m_script); });
        };
        auto updates = std::make_unique<UpdateCheckController>(m_window.get(), checkers,
                                                               [this](const QUrl &url) { m_opened << url; });
        updates->setParent(nullptr);
        return updates;
    }
    // Starts a check and answers the update dialog it shows, or null when none shows.
    QuorvelDialog *checkAndFindDialog()
    {
        runDetachedCheck();
        QuorvelDialog *dialog = nullptr;
        const bool found = QTest::qWaitFor(
            [&] { return (dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog"))) != nullptr; },
            1000);
        return found ? dialog : nullptr;
    }
    void runDetachedCheck() { m_pending = m_updates->checkForUpdates(); }
    QCoro::Task<> m_pending;
    QString lastSeen() const
    {
        return m_preferences->getString(preference_keys::kUpdateDialogLastSeen).value_or(QStringLiteral("<none>"));
    }

private slots:
    // The pictures show the program's own typeface.
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init()
    {
        m_window = tests::programWindow({428, 700});
        m_preferences = new engine::Preferences(QDir::temp().filePath(QStringLiteral("controller_prefs.ini")), this);
        m_preferences->clear();
        m_script = Script();
        m_script.response = manifest(QStringLiteral("1.4.10"), QStringLiteral("https://example.com/Quorvel-1.4.10.exe"),
                                     QStringLiteral("Faster start.\\nA new archive export."));
        m_opened.clear();
        m_updates = controller();
    }
    void cleanup()
    {
        m_updates.reset();
        m_window.reset();
        delete m_preferences;
    }

    // The dialog of a newer build: its title, message and notes; Later closes it and stores nothing, so the next
    // check offers the same version again.
    void later_storesNothing()
    {
        QuorvelDialog *dialog = checkAndFindDialog();
        QVERIFY(dialog);
        QVERIFY(m_updates->isUpdateDialogOpen());
        QCOMPARE(qobject_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Quorvel 1.4.10 is available"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("updateMessage"))->text(),
                 QStringLiteral("Download the latest build to get new fixes and features."));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("updateNotes"))->text(),
                 QStringLiteral("Faster start.\nA new archive export."));
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("update_dialog_en.png"))));
        // A click beside the dialog does not close it.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog")));

        QTest::mouseClick(action(dialog, QStringLiteral("Later")), Qt::LeftButton);
        QTRY_VERIFY(m_pending.isReady());
        QVERIFY(!m_updates->isUpdateDialogOpen());
        QCOMPARE(lastSeen(), QStringLiteral("<none>"));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(checkAndFindDialog());
    }

    // Don't remind me asks first: Back keeps the update dialog; Hide version closes both and remembers the version.
    void neverRemind_asksThenRemembers()
    {
        S::load(QStringLiteral("pl"));
        QuorvelDialog *dialog = checkAndFindDialog();
        QVERIFY(dialog);
        QTest::mouseClick(action(dialog, QStringLiteral("Nie przypominaj")), Qt::LeftButton);
        QuorvelDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = m_window->findChild<QuorvelDialog *>(QStringLiteral("hideUpdateDialog"))));
        QCOMPARE(qobject_cast<QLabel *>(confirm->title())->text(), QStringLiteral("Ukryć tę wersję?"));
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("update_confirm_pl.png"))));
        QTest::mouseClick(confirm, Qt::LeftButton, {}, QPoint(3, 3)); // beside it: stays
        QVERIFY(m_window->findChild<QuorvelDialog *>(QStringLiteral("hideUpdateDialog")));
        QTest::mouseClick(action(confirm, QStringLiteral("Wstecz")), Qt::LeftButton);
        QTRY_VERIFY(!m_window->findChild<QuorvelDialog *>(QStringLiteral("hideUpdateDialog")));
        QVERIFY(m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog")));
        QCOMPARE(lastSeen(), QStringLiteral("<none>"));

        QTest::mouseClick(action(dialog, QStringLiteral("Nie przypominaj")), Qt::LeftButton);
        QTRY_VERIFY((confirm = m_window->findChild<QuorvelDialog *>(QStringLiteral("hideUpdateDialog"))));
        QTest::mouseClick(action(confirm, QStringLiteral("Ukryj wersję")), Qt::LeftButton);
        QTRY_VERIFY(m_pending.isReady());
        QTRY_VERIFY(!m_window->findChild<QuorvelDialog *>());
        QCOMPARE(lastSeen(), QStringLiteral("1.4.10"));
        S::load(QStringLiteral("en"));

        // The next check finds nothing to offer.
        runDetachedCheck();
        QTRY_VERIFY(m_pending.isReady());
        QCOMPARE(m_script.requests, 2);
        QVERIFY(!m_window->findChild<QuorvelDialog *>());
    }

    // Download remembers the version and opens an https address; any other address is ignored and logged.
    void download_opensOnlyHttps_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/Quorvel-2.0.0.exe" << true;
        QTest::newRow("http") << "http://example.com/Quorvel-2.0.0.exe" << false;
        QTest::newRow("file") << "file:///C:/Windows/System32/cmd.exe" << false;
    }

    void download_opensOnlyHttps()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        m_script.response = manifest(QStringLiteral("2.0.0"), url, QStringLiteral("   "));
        QuorvelDialog *dialog = checkAndFindDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("updateNotes"))); // blank notes: no notes block
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Not opening a download address")));
        QTest::mouseClick(action(dialog, QStringLiteral("Download")), Qt::LeftButton);
        QTRY_VERIFY(m_pending.isReady());
        QCOMPARE(lastSeen(), QStringLiteral("2.0.0"));
        QCOMPARE(m_opened, opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
    }

    // The whole way, from a manifest served on 127.0.0.1 through the network module to the dialog or none.
    void localServer_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dismissed"); // null: none
        QTest::addColumn<bool>("shows");
        const QByteArray v1410 = "{\"version\":\"1.4.10\",\"downloadUrl\":\"https://example.com/q.exe\"}";
        const QByteArray v140 = "{\"version\":\"1.4.0\",\"downloadUrl\":\"https://example.com/q.exe\"}";
        const QByteArray v200 = "{\"version\":\"2.0.0\",\"downloadUrl\":\"https://example.com/q.exe\"}";
        QTest::newRow("1.4.2, offered 1.4.10") << "1.4.2" << 200 << v1410 << QString() << true;
        QTest::newRow("1.4, offered 1.4.0") << "1.4" << 200 << v140 << QString() << false;
        QTest::newRow("2.0.0 dismissed") << "1.4.2" << 200 << v200 << "2.0.0" << false;
        QTest::newRow("404") << "1.4.2" << 404 << v1410 << QString() << false;
        QTest::newRow("HTML") << "1.4.2" << 200 << QByteArray("<html><body>Offline</body></html>") << QString()
                              << false;
    }

    void localServer()
    {
        QFETCH(QString, installed);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, dismissed);
        QFETCH(bool, shows);
        tests::LocalHttpServer server;
        server.answer(status, status == 200 ? "OK" : "Not Found", "application/json", body);
        if (!dismissed.isNull())
            m_preferences->setString(preference_keys::kUpdateDialogLastSeen, dismissed);
        const auto checkers = [&] {
            return std::make_unique<UpdateChecker>(server.address(), *m_preferences, installed);
        };
        UpdateCheckController updates(m_window.get(), checkers, [this](const QUrl &url) { m_opened << url; });
        QCoro::Task<> check = updates.checkForUpdates();
        QTRY_VERIFY(check.isReady() || m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog")));
        QCOMPARE(server.requestLines(), QByteArrayList() << "GET /version-windows.json/ HTTP/1.1");
        QCOMPARE(bool(m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog"))), shows);
        QCOMPARE(updates.isUpdateDialogOpen(), shows);
    }

    // While the host hides the window the dialog is still made, and shows with the window.
    void hiddenWindow_keepsTheDialogForLater()
    {
        m_window->hide();
        runDetachedCheck();
        QTRY_COMPARE(m_script.requests, 1);
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog"))));
        QVERIFY(!dialog->isVisible());
        m_window->show();
        QTRY_VERIFY(dialog->isVisible());
    }

    // A failed request, a 404 or a page that is not JSON: nothing is shown and nothing reaches the user.
    void failures_showNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no connection") << 200 << QByteArray() << true;
        QTest::newRow("404") << 404 << QByteArray("Not Found") << false;
        QTest::newRow("HTML") << 200 << QByteArray("<html><body>Maintenance</body></html>") << false;
    }

    void failures_showNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        m_script.response.status = status;
        m_script.response.body = body;
        m_script.fails = fails;
        runDetachedCheck();
        QTRY_VERIFY(m_pending.isReady());
        QCOMPARE(m_script.requests, 1);
        QVERIFY(!m_window->findChild<QuorvelDialog *>());
        QVERIFY(!m_updates->isUpdateDialogOpen());
    }

    // The first check at once, then one every twelve hours; a tick while the dialog is open is skipped; the rhythm
    // ends with the controller.
    void rhythm_everyTwelveHours()
    {
        tests::ManualTimerSource timers;
        engine::TimerSource::setInstance(&timers);
        m_script.response.status = 404;
        m_updates->start();
        QTRY_COMPARE(m_script.requests, 1);
        timers.advance(std::chrono::hours(12) - std::chrono::milliseconds(1));
        QTest::qWait(10);
        QCOMPARE(m_script.requests, 1);
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(m_script.requests, 2);
        timers.advance(std::chrono::hours(12));
        QTRY_COMPARE(m_script.requests, 3);

        // An update found: its dialog stays open over the next tick, which asks nothing.
        m_script.response = manifest(QStringLiteral("1.5.0"), QStringLiteral("https://example.com/q.exe"));
        timers.advance(std::chrono::hours(12));
        QTRY_VERIFY(m_window->findChild<QuorvelDialog *>(QStringLiteral("updateDialog")));
        QCOMPARE(m_script.requests, 4);
        timers.advance(std::chrono::hours(12));
        QTest::qWait(10);
        QCOMPARE(m_script.requests, 4);

        QCOMPARE(timers.activeTimers(), 1);
        m_updates.reset();
        QCOMPARE(timers.activeTimers(), 0);
        engine::TimerSource::setInstance(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestUpdateCheckController)
#include "tst_update_check_controller.moc"
