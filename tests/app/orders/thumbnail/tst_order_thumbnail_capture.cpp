#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/folders/missing_directory_dialog_content.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/thumbnail/order_thumbnail_capture.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QTest>

#include <stdexcept>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace names = engine::channel_names;

namespace {

const QDateTime kNow(QDate(2024, 3, 10), QTime(9, 0));

// What the fake capture plug-in answers: a picture of this size and colour, null, or an error; "" is no plug-in.
struct PluginScript {
    QString answer;
    QSize size;
    QColor colour;
    int calls = 0;
};

QImage picture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QVariantMap captureOf(const QImage &image)
{
    QVariantMap answer;
    answer.insert(names::kWidthAnswer, image.width());
    answer.insert(names::kHeightAnswer, image.height());
    answer.insert(names::kBytesAnswer, png(image));
    return answer;
}

QCoro::Task<QVariant> respond(std::shared_ptr<PluginScript> script)
{
    ++script->calls;
    if (script->answer == QLatin1String("error"))
        throw engine::PlatformException(QStringLiteral("capture_failed"));
    if (script->answer == QLatin1String("picture"))
        co_return captureOf(picture(script->size, script->colour));
    co_return QVariant();
}

QCoro::Task<bool> captureThatRaises(QString)
{
    throw std::runtime_error("the capture went wrong");
    co_return false;
}

// The colour of a picture file, "red" or "blue" (a JPEG copy is near enough), or "none" when there is no picture.
QString colourOf(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return QStringLiteral("none");
    const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
    if (colour.red() > 240 && colour.green() < 16 && colour.blue() < 16)
        return QStringLiteral("red");
    if (colour.blue() > 240 && colour.red() < 16 && colour.green() < 16)
        return QStringLiteral("blue");
    return colour.name();
}

} // namespace

// A tap on an order's thumbnail: its folder made sure of, the region captured into prev.png over the fake plug-in,
// the copy beside the database, and what the user is told.
class TestOrderThumbnailCapture : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualTimerSource m_timers;
    quorvel::tests::ManualClock m_clock{kNow};
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<DateFormatPreferences> m_formats;
    QString m_root;
    int m_count = 0;
    std::shared_ptr<PluginScript> m_plugin;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString workFolder() const { return m_root + QStringLiteral("/Orders/Acme/1 Ulotka/Ewa"); }
    QString prev() const { return workFolder() + QStringLiteral("/prev.png"); }
    QString copyPath() const { return m_database.folder() + QStringLiteral("/region_thumbnail_5.jpg"); }

    void installPlugin(const QString &answer, QSize size = QSize(400, 100), QColor colour = Qt::red)
    {
        m_plugin = std::make_shared<PluginScript>(PluginScript{answer, size, colour});
        if (answer.isEmpty()) {
            engine::BinaryMessenger::instance().setMessageHandler(names::kScreenshot, nullptr);
            return;
        }
        engine::MethodChannel(names::kScreenshot).setMethodCallHandler([script = m_plugin](engine::MethodCall) {
            return respond(script);
        });
    }

    // Order 5 of client "Acme" with its stored work folder, the screen's parts over it, and its capture.
    struct Screen {
        std::unique_ptr<quorvel::tests::OrdersScreenParts> parts;
        std::unique_ptr<OrderFolderAvailability> folders;
        std::unique_ptr<OrderThumbnailCapture> capture;
    };
    Screen openScreen(const QString &storedFolder, OrderThumbnailCapture::TakeScreenshot take = {})
    {
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu) "
                                              "VALUES (5, 1, 1, '2024-03-01T10:00:00.000', 'Ewa', 'Ulotka', '%1')")
                                   .arg(storedFolder));
        Screen screen;
        screen.parts = std::make_unique<quorvel::tests::OrdersScreenParts>(db(), m_timers, m_messenger, *m_formats);
        if (!screen.parts->load(1))
            qFatal("the order did not load");
        OrderFolderAvailability::Options options;
        options.clients = [state = &screen.parts->state] { return state->clients(); };
        screen.folders =
            std::make_unique<OrderFolderAvailability>(db().orders(), db().settings(), db().files(), options);
        screen.capture =
            std::make_unique<OrderThumbnailCapture>(screen.parts->state, *screen.folders, db(), std::move(take));
        return screen;
    }
    bool refreshFlag(Screen &screen) { return screen.parts->entry(5).thumbnailRefresh->value(); }

    static CustomTopSnackBar *notice(QWidget *window) { return quorvel::tests::shownNotice(window, 2000); }

    static void write(const QString &path, const QImage &image, const char *format)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(image.save(path, format));
    }

private slots:
    void initTestCase() { engine::Clock::setInstance(&m_clock); }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_database.open(QStringLiteral("thumbnail"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/root%1").arg(++m_count);
        QVERIFY(QDir().mkpath(workFolder()));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
    }
    void cleanup()
    {
        engine::BinaryMessenger::instance().setMessageHandler(names::kScreenshot, nullptr);
        m_plugin.reset();
    }

    // Only a capture replaces prev.png and redraws the thumbnail; the copy is written once, by the first capture.
    // Anything else leaves the old picture as it was and says it was not saved (or, when the capture itself
    // raised, that it failed).
    void capture_data()
    {
        QTest::addColumn<QString>("answer");  // "raises": the capture raises
        QTest::addColumn<bool>("hadPicture"); // a blue prev.png and its copy are there before
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("prevAfter");
        QTest::addColumn<QString>("copyAfter");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("first capture") << "picture" << false << "Success"
                                       << "Screenshot saved"
                                       << "red"
                                       << "red" << true;
        QTest::newRow("second capture: the copy keeps the first") << "picture" << true << "Success"
                                                                  << "Screenshot saved"
                                                                  << "red"
                                                                  << "blue" << true;
        QTest::newRow("cancelled") << "null" << true << "Cancelled"
                                   << "Screenshot not saved"
                                   << "blue"
                                   << "blue" << false;
        QTest::newRow("cancelled, no picture yet") << "null" << false << "Cancelled"
                                                   << "Screenshot not saved"
                                                   << "none"
                                                   << "none" << false;
        QTest::newRow("plug-in error") << "error" << true << "Cancelled"
                                       << "Screenshot not saved"
                                       << "blue"
                                       << "blue" << false;
        QTest::newRow("no plug-in") << "" << true << "Cancelled"
                                    << "Screenshot not saved"
                                    << "blue"
                                    << "blue" << false;
        QTest::newRow("the capture raises") << "raises" << true << "Error"
                                            << "Screenshot failed"
                                            << "blue"
                                            << "blue" << false;
    }
    void capture()
    {
        QFETCH(QString, answer);
        QFETCH(bool, hadPicture);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, prevAfter);
        QFETCH(QString, copyAfter);
        QFETCH(bool, redrawn);
        if (hadPicture) {
            write(prev(), picture(QSize(300, 100), Qt::blue), "PNG");
            write(copyPath(), picture(QSize(600, 200), Qt::blue), "JPEG");
        }
        installPlugin(answer == QLatin1String("raises") ? QStringLiteral("picture") : answer);
        Screen screen =
            openScreen(workFolder(),
                       answer == QLatin1String("raises") ? captureThatRaises : OrderThumbnailCapture::TakeScreenshot());
        auto window = quorvel::tests::programWindow(QSize(428, 640));

        await(screen.capture->handleScreenshot(window.get(), screen.parts->shown(5)));

        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), title);
        QCOMPARE(shown->message(), message);
        QCOMPARE(shown->kind(), title == QLatin1String("Success")     ? SnackBarType::success
                                : title == QLatin1String("Cancelled") ? SnackBarType::info
                                                                      : SnackBarType::error);
        QCOMPARE(colourOf(prev()), prevAfter);
        QCOMPARE(colourOf(copyPath()), copyAfter);
        QCOMPARE(refreshFlag(screen), redrawn);
    }

    // The copy is 200 px high, its width in proportion, a JPEG of quality 85.
    void copy_data()
    {
        QTest::addColumn<QSize>("captured");
        QTest::addColumn<QSize>("copied");
        QTest::newRow("wide") << QSize(400, 100) << QSize(800, 200);
        QTest::newRow("tall") << QSize(90, 300) << QSize(60, 200);
        QTest::newRow("small") << QSize(30, 10) << QSize(600, 200);
    }
    void copy()
    {
        QFETCH(QSize, captured);
        QFETCH(QSize, copied);
        QImage image = picture(captured, Qt::red);
        for (int x = 0; x < captured.width(); x += 2)
            image.setPixelColor(x, 0, Qt::white); // detail, so that the quality shows in the bytes
        write(prev(), image, "PNG");
        Screen screen = openScreen(workFolder());

        await(screen.capture->saveOrderThumbnail(prev(), 5));

        QImageReader reader(copyPath());
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), copied);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        QVERIFY(writer.write(image.scaledToHeight(200, Qt::SmoothTransformation)));
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // No copy without a decodable capture.
    void copy_ofNothing()
    {
        Screen screen = openScreen(workFolder());
        await(screen.capture->saveOrderThumbnail(prev(), 5));
        QVERIFY(!QFile::exists(copyPath()));
        QFile broken(prev());
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        await(screen.capture->saveOrderThumbnail(prev(), 5));
        QVERIFY(!QFile::exists(copyPath()));
    }

    // An order whose folder has gone, with its order folder, gets the missing-folder dialog titled as a capture
    // error; nothing is captured.
    void missingFolder_showsTheDialog()
    {
        installPlugin(QStringLiteral("picture"));
        Screen screen = openScreen(m_root + QStringLiteral("/Orders/Acme/Moved/Ewa"));
        auto window = quorvel::tests::programWindow(QSize(428, 640));

        auto tap = screen.capture->handleScreenshot(window.get(), screen.parts->shown(5));
        QuorvelDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (dialog = window->findChild<QuorvelDialog *>(QStringLiteral("missingDirectoryDialog"))) != nullptr;
        }));
        QCOMPARE(qobject_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Error"));
        QCOMPARE(qobject_cast<MissingDirectoryDialogContent *>(dialog->content())->message(),
                 QStringLiteral("The order folder no longer exists in its original location."));
        QTest::mouseClick(dialog->findChild<QuorvelDialogAction *>(QStringLiteral("missingDirectoryOk")),
                          Qt::LeftButton);
        await(std::move(tap));
        QCOMPARE(m_plugin->calls, 0);
        QVERIFY(!window->findChild<CustomTopSnackBar *>());
    }
};

QUORVEL_TEST_MAIN(TestOrderThumbnailCapture)
#include "tst_order_thumbnail_capture.moc"
