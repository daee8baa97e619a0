#include "app/data/db/preference_keys.h"
#include "app/platform/http_client.h"
#include "app/platform/update_checker.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::LocalHttpServer;

namespace {

// The check's result as a text: "offer <version>|<notes>|<address>", "none", or "error".
QString outcome(UpdateChecker &checker)
{
    try {
        const std::optional<UpdateInfo> offered = await(checker.fetchUpdateIfNeeded());
        if (!offered)
            return QStringLiteral("none");
        return QStringLiteral("offer %1|%2|%3").arg(offered->version, offered->notes, offered->downloadUrl.toString());
    } catch (const std::exception &) {
        return QStringLiteral("error");
    }
}

const QByteArray kManifest2 =
    "{\"version\":\"2.0.0\",\"downloadUrl\":\"https://example.com/q.exe\",\"notes\":\"Fixes\"}";

} // namespace

class TestUpdateChecker : public QObject {
    Q_OBJECT
    engine::Preferences *m_preferences = nullptr;

private slots:
    void init()
    {
        m_preferences = new engine::Preferences(QDir::temp().filePath(QStringLiteral("update_prefs.ini")), this);
        m_preferences->clear();
    }
    void cleanup() { delete m_preferences; }

    // What the installed build, the manifest served and the version dismissed last give.
    void fetch_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dismissed"); // null: none
        QTest::addColumn<QString>("expected");

        const QByteArray json = "application/json";
        QTest::newRow("1.4.10 above 1.4.2")
            << "1.4.2" << 200 << json
            << QByteArray("{\"version\":\"1.4.10\",\"downloadUrl\":\"https://example.com/q.exe\",\"notes\":\"New\"}")
            << QString() << "offer 1.4.10|New|https://example.com/q.exe";
        QTest::newRow("build number joins the patch")
            << "1.4.2" << 200 << json << QByteArray("{\"version\":\"1.4.2+7\",\"downloadUrl\":\"https://e.com/a\"}")
            << QString() << "offer 1.4.2+7||https://e.com/a";
        QTest::newRow("1.4.0 equals 1.4")
            << "1.4" << 200 << json << QByteArray("{\"version\":\"1.4.0\",\"downloadUrl\":\"https://e.com/a\"}")
            << QString() << "none";
        QTest::newRow("older") << "2.1.0" << 200 << json << kManifest2 << QString() << "none";
        QTest::newRow("dismissed 2.0.0 stays hidden") << "1.4.2" << 200 << json << kManifest2 << "2.0.0"
                                                      << "none";
        QTest::newRow("dismissed an older one") << "1.4.2" << 200 << json << kManifest2 << "1.9.0"
                                                << "offer 2.0.0|Fixes|https://example.com/q.exe";
        QTest::newRow("same value, other text")
            << "1.4.2" << 200 << json << QByteArray("{\"version\":\"2.0.0 \",\"downloadUrl\":\"https://e.com/a\"}")
            << "2.0.0"
            << "offer 2.0.0 ||https://e.com/a";
        QTest::newRow("null notes") << "1.4.2" << 200 << json
                                    << QByteArray(
                                           "{\"version\":\"2.0.0\",\"downloadUrl\":\"https://e.com/a\",\"notes\":null}")
                                    << QString() << "offer 2.0.0||https://e.com/a";
        QTest::newRow("not found") << "1.4.2" << 404 << json << kManifest2 << QString() << "none";
        QTest::newRow("server error") << "1.4.2" << 500 << json << kManifest2 << QString() << "none";
        QTest::newRow("HTML page") << "1.4.2" << 200 << QByteArray("text/html")
                                   << QByteArray("<!doctype html><html><body>Moved</body></html>") << QString()
                                   << "error";
        QTest::newRow("not a map") << "1.4.2" << 200 << json << QByteArray("[\"2.0.0\"]") << QString() << "none";
        QTest::newRow("no download address")
            << "1.4.2" << 200 << json << QByteArray("{\"version\":\"2.0.0\"}") << QString() << "none";
        QTest::newRow("version not text")
            << "1.4.2" << 200 << json << QByteArray("{\"version\":2,\"downloadUrl\":\"https://e.com/a\"}") << QString()
            << "error";
        QTest::newRow("notes not text")
            << "1.4.2" << 200 << json
            << QByteArray("{\"version\":\"2.0.0\",\"downloadUrl\":\"https://e.com/a\",\"notes\":[1]}") << QString()
            << "error";
        QTest::newRow("relative download address")
            << "1.4.2" << 200 << json << QByteArray("{\"version\":\"2.0.0\",\"downloadUrl\":\"q.exe\"}") << QString()
            << "error";
    }

    void fetch()
    {
        QFETCH(QString, installed);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, dismissed);
        QFETCH(QString, expected);
        LocalHttpServer server;
        server.answer(status, status == 200 ? "OK" : "Not Found", type, body);
        if (!dismissed.isNull())
            m_preferences->setString(preference_keys::kUpdateDialogLastSeen, dismissed);
        UpdateChecker checker(server.address(), *m_preferences, installed);

        QCOMPARE(outcome(checker), expected);
        QCOMPARE(server.requestLines(), QByteArrayList() << "GET /version-windows.json/ HTTP/1.1");
    }

    // No server configured (the default), or an installed version that cannot be read: no request at all, and the
    // network client is never made.
    void noServer_sendsNoRequest()
    {
        LocalHttpServer server;
        server.json(kManifest2);
        int clientsMade = 0;
        const UpdateChecker::ClientFactory counting = [&clientsMade]() -> std::unique_ptr<HttpClient> {
            ++clientsMade;
            return nullptr;
        };
        UpdateChecker unconfigured(QString(), *m_preferences, QStringLiteral("1.4.2"), counting);
        QCOMPARE(outcome(unconfigured), QStringLiteral("none"));
        UpdateChecker unreadable(server.address(), *m_preferences, QStringLiteral(" "), counting);
        QCOMPARE(outcome(unreadable), QStringLiteral("none"));
        QCOMPARE(clientsMade, 0);
        QTest::qWait(20);
        QCOMPARE(server.connections(), 0);
    }

    // Ten megabytes are abandoned as soon as the answer passes the limit, whether the size was declared or not; a
    // server that never answers is abandoned when the time limit runs out, the event loop running all the while.
    void abandonedRequests_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("10 MB declared") << "declared";
        QTest::newRow("10 MB undeclared") << "undeclared";
        QTest::newRow("never answers") << "silent";
    }

    void abandonedRequests()
    {
        QFETCH(QString, mode);
        LocalHttpServer server;
        if (mode == QLatin1String("silent"))
            server.stayingSilent();
        else
            server.flood(mode == QLatin1String("declared"));
        HttpLimits limits;
        limits.timeLimit = std::chrono::milliseconds(mode == QLatin1String("silent") ? 300 : 10000);
        UpdateChecker checker(server.address(), *m_preferences, QStringLiteral("1.4.2"), {}, limits);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(10);

        QVERIFY_THROWS_EXCEPTION(HttpError, await(checker.fetchUpdateIfNeeded()));

        if (mode == QLatin1String("silent"))
            QVERIFY(ticks > 0);
        // How much the server got written before the client went depends on the socket buffers, not on the
        // client: that it went is what counts.
        QTRY_VERIFY(server.clientLeft());
    }

    void manifestAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("address"); // empty: none
        QTest::newRow("https") << "https://updates.example.com"
                               << "https://updates.example.com/version-windows.json/";
        QTest::newRow("https with a path") << "https://example.com/quorvel/"
                                           << "https://example.com/quorvel/version-windows.json/";
        QTest::newRow("loopback http") << "http://127.0.0.1:8080"
                                       << "http://127.0.0.1:8080/version-windows.json/";
        QTest::newRow("localhost http") << "http://localhost:8080"
                                        << "http://localhost:8080/version-windows.json/";
        QTest::newRow("plain http elsewhere") << "http://updates.example.com"
                                              << "";
        QTest::newRow("other scheme") << "ftp://updates.example.com"
                                      << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void manifestAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, address);
        if (address.isEmpty() && !server.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Not an https address")));
        const std::optional<QUrl> found = UpdateChecker::manifestAddress(server);
        QCOMPARE(found ? found->toString() : QString(), address);
    }

    void openableDownload_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.com/q.exe" << true;
        QTest::newRow("HTTPS upper case") << "HTTPS://example.com/q.exe" << true;
        QTest::newRow("http") << "http://example.com/q.exe" << false;
        QTest::newRow("file") << "file:///C:/Windows/system32/cmd.exe" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }

    void openableDownload()
    {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(UpdateChecker::isOpenableDownload(QUrl(url)), openable);
    }

    void markVersionAsSeen_replacesTheLastOne()
    {
        UpdateChecker checker(QString(), *m_preferences, QStringLiteral("1.4.2"));
        checker.markVersionAsSeen(QStringLiteral("2.0.0"));
        checker.markVersionAsSeen(QStringLiteral("2.1.0"));
        QCOMPARE(m_preferences->getString(preference_keys::kUpdateDialogLastSeen), QStringLiteral("2.1.0"));
    }
};

QUORVEL_TEST_MAIN(TestUpdateChecker)
#include "tst_update_checker.moc"
