#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_card.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/thumbnail/order_thumbnail.h"
#include "app/orders/thumbnail/order_thumbnail_capture.h"
#include "app/orders/thumbnail/thumbnail_geometry.h"
#include "app/orders/thumbnail/thumbnail_magnifier.h"
#include "app/shell/app_context.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace names = engine::channel_names;
namespace geometry = app::thumbnail_geometry;
using Shows = OrderThumbnail::Shows;

namespace {

QImage picture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A made-up design: a poster with a gradient, a title bar and a circle.
QImage design(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    ground.setColorAt(1, QColor(0xD8, 0x3A, 0x56));
    painter.fillRect(image.rect(), ground);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 6), QColor(0x1F, 0x2A, 0x44));
    painter.setBrush(QColor(0xF7, 0xF3, 0xE8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() * 2 / 3, size.height() * 3 / 5), size.height() / 4, size.height() / 4);
    return image;
}

QVariantMap captureOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QVariantMap answer;
    answer.insert(names::kWidthAnswer, image.width());
    answer.insert(names::kHeightAnswer, image.height());
    answer.insert(names::kBytesAnswer, png);
    return answer;
}

QCoro::Task<QVariant> answerWith(QVariant answer)
{
    co_return answer;
}

// The colour in the middle of a picture: "red", "green" or "blue" (a JPEG copy is near enough), else its name.
QString middleOf(const QImage &image)
{
    const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
    const auto near = [](int value, int wanted) { return std::abs(value - wanted) < 16; };
    if (near(colour.red(), 255) && near(colour.green(), 0) && near(colour.blue(), 0))
        return QStringLiteral("red");
    if (near(colour.red(), 0) && near(colour.green(), 255) && near(colour.blue(), 0))
        return QStringLiteral("green");
    if (near(colour.red(), 0) && near(colour.green(), 0) && near(colour.blue(), 255))
        return QStringLiteral("blue");
    return colour.name();
}

} // namespace

// The preview on the order card: what it shows, a tap that captures, and the magnifier over it.
class TestOrderThumbnail : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    quorvel::tests::ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<OrdersCardScreenState> m_state;
    std::unique_ptr<OrderFolderAvailability> m_folders;
    std::unique_ptr<OrderThumbnailCapture> m_capture;
    std::unique_ptr<ThumbnailMagnifier> m_magnifier;
    QString m_root;
    int m_count = 0;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString workFolder(int order) const { return m_root + QStringLiteral("/Orders/Acme/%1/work").arg(order); }
    QString prev(int order) const { return workFolder(order) + QStringLiteral("/prev.png"); }
    QString copyOf(int order) const
    {
        return m_database.folder() + QStringLiteral("/region_thumbnail_%1.jpg").arg(order);
    }

    // Orders 1 … n of client "Acme", each with its work folder; `finished` lists the archived ones.
    void addOrders(int count, const QList<int> &finished = {})
    {
        for (int id = 1; id <= count; ++id) {
            QVERIFY(QDir().mkpath(workFolder(id)));
            m_database.file().exec(
                QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                               "total_cost, is_finish, sciezka_katalogu) VALUES (%1, 1, %1, '2026-03-%2T09:00:00.000', "
                               "'Plakat A2 na wystawę', 300, %3, '%4')")
                    .arg(id)
                    .arg(10 + id)
                    .arg(finished.contains(id) ? 1 : 0)
                    .arg(workFolder(id)));
        }
    }
    void loadState(int count)
    {
        m_state = std::make_unique<OrdersCardScreenState>(db().orderQueries(), db().clients(),
                                                          engine::Preferences::instance(), nullptr, m_timers);
        await(m_state->initializeApp());
        QTRY_COMPARE(m_state->filteredOrders().size(), count);
        m_folders = std::make_unique<OrderFolderAvailability>(db().orders(), db().settings(), db().files(),
                                                              OrderFolderAvailability::Options());
        m_capture = std::make_unique<OrderThumbnailCapture>(*m_state, *m_folders, db());
        m_magnifier = std::make_unique<ThumbnailMagnifier>(*m_state, m_timers);
    }
    std::shared_ptr<OrderEntry> order(qint64 id) const
    {
        for (const auto &entry : m_state->filteredOrders())
            if (entry->id() == id)
                return entry;
        return nullptr;
    }
    OrderCard *card(qint64 id, QWidget *parent)
    {
        return new OrderCard(order(id), *m_state,
                             OrderCard::Services{.timer = m_context->timer(),
                                                 .chips = m_context->chips(),
                                                 .dates = m_context->dateFormatPreferences(),
                                                 .thumbnails = m_capture.get(),
                                                 .magnifier = m_magnifier.get()},
                             parent);
    }
    // The thumbnail of a card just made, once its first read has ended.
    static OrderThumbnail *thumbnailOf(OrderCard *card)
    {
        auto *thumbnail = card->findChild<OrderThumbnail *>();
        if (thumbnail && !QTest::qWaitFor([thumbnail] { return !thumbnail->isReading(); }, 15000))
            qWarning("the thumbnail's read did not end");
        return thumbnail;
    }
    void answerCaptures(const QVariant &answer)
    {
        engine::MethodChannel(names::kScreenshot).setMethodCallHandler([answer](engine::MethodCall) {
            return answerWith(answer);
        });
    }
    void enter(OrderThumbnail *thumbnail, QPoint at)
    {
        QTest::mouseMove(thumbnail->window(), QPoint(1, 1));
        QTest::mouseMove(thumbnail, at);
    }

private slots:
    void initTestCase()
    {
        engine::Clock::setInstance(&m_clock);
        engine::TimerSource::setInstance(&m_timers);
        engine::FontLoader::loadBundledFonts();
    }
    void cleanupTestCase()
    {
        engine::TimerSource::setInstance(nullptr);
        engine::Clock::setInstance(nullptr);
    }
    void init()
    {
        m_database.open(QStringLiteral("thumbnail"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/root%1").arg(++m_count);
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
    }
    void cleanup()
    {
        engine::BinaryMessenger::instance().setMessageHandler(names::kScreenshot, nullptr);
        m_magnifier.reset();
        m_capture.reset();
        m_folders.reset();
        m_state.reset();
        m_context.reset();
    }

    // An order's own picture fitted in (decoded no larger than the magnifier shows it), the empty tile without one, and
    // its file type for one too large to decode; an archived order's copy, or the error icon without one; only the
    // empty tile while the list flies back to its top, and the picture once it has landed.
    void shows_data()
    {
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("prev"); // "none", "picture", "large", "huge", "broken"
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("flying");
        QTest::addColumn<int>("shows");
        QTest::newRow("no picture yet") << false << "none" << false << false << int(Shows::placeholder);
        QTest::newRow("a picture") << false << "picture" << false << false << int(Shows::picture);
        QTest::newRow("a large picture") << false << "large" << false << false << int(Shows::picture);
        QTest::newRow("a picture too large to decode") << false << "huge" << false << false << int(Shows::fileType);
        QTest::newRow("a file that is no picture") << false << "broken" << false << false << int(Shows::placeholder);
        QTest::newRow("archived, with its copy") << true << "none" << true << false << int(Shows::picture);
        QTest::newRow("archived, without a copy") << true << "picture" << false << false << int(Shows::missingCopy);
        QTest::newRow("while flying to the top") << false << "picture" << false << true << int(Shows::placeholder);
    }
    void shows()
    {
        QFETCH(bool, archived);
        QFETCH(QString, prev);
        QFETCH(bool, copy);
        QFETCH(bool, flying);
        QFETCH(int, shows);
        addOrders(1, archived ? QList<int>{1} : QList<int>());
        if (prev == QLatin1String("picture"))
            QVERIFY(picture(QSize(300, 100), Qt::blue).save(this->prev(1)));
        if (prev == QLatin1String("large"))
            QVERIFY(picture(QSize(3000, 1000), Qt::blue).save(this->prev(1)));
        if (prev == QLatin1String("broken") || prev == QLatin1String("huge")) {
            QFile file(this->prev(1));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(prev == QLatin1String("huge") ? quorvel::tests::claimedSizePng(QSize(30000, 30000))
                                                     : QByteArray("not a picture"));
        }
        if (copy)
            QVERIFY(picture(QSize(600, 200), Qt::green).save(copyOf(1), "JPEG"));
        loadState(1);
        m_state->setScrollingToTop(flying, flying);
        auto window = quorvel::tests::programWindow(QSize(428, 300));
        OrderThumbnail *thumbnail = thumbnailOf(card(1, window.get()));
        QVERIFY(thumbnail);
        QCOMPARE(int(thumbnail->shows()), shows);
        if (flying) {
            QVERIFY(thumbnail->path().isEmpty()); // nothing read
            m_state->setScrollingToTop(false, false);
            QTRY_COMPARE_WITH_TIMEOUT(thumbnail->shows(), Shows::picture, 15000);
        }
        if (thumbnail->shows() == Shows::picture) {
            QCOMPARE(middleOf(thumbnail->picture()), archived ? "green" : "blue");
            QVERIFY(thumbnail->picture().height() <= geometry::kMagnifierDiameter * thumbnail->devicePixelRatioF());
        }
        if (thumbnail->shows() == Shows::fileType)
            QVERIFY(thumbnail->picture().isNull());
    }

    // A tap captures: a new picture is shown at once; a cancelled capture keeps the old one. An archived order's
    // thumbnail does nothing when tapped.
    void tap_data()
    {
        QTest::addColumn<bool>("captured");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("notice"); // "": none
        QTest::addColumn<QString>("shown");
        QTest::newRow("captured") << true << false << "Screenshot saved"
                                  << "red";
        QTest::newRow("cancelled") << false << false << "Screenshot not saved"
                                   << "blue";
        QTest::newRow("archived") << true << true << ""
                                  << "";
    }
    void tap()
    {
        QFETCH(bool, captured);
        QFETCH(bool, archived);
        QFETCH(QString, notice);
        QFETCH(QString, shown);
        addOrders(1, archived ? QList<int>{1} : QList<int>());
        QVERIFY(picture(QSize(300, 100), Qt::blue).save(prev(1)));
        answerCaptures(captured ? QVariant(captureOf(picture(QSize(120, 90), Qt::red))) : QVariant());
        loadState(1);
        auto window = quorvel::tests::programWindow(QSize(428, 300));
        OrderThumbnail *thumbnail = thumbnailOf(card(1, window.get()));
        QSignalSpy redrawn(thumbnail, &OrderThumbnail::shown);

        QTest::mouseClick(thumbnail, Qt::LeftButton, {}, QPoint(40, 25));

        if (notice.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(!window->findChild<CustomTopSnackBar *>());
            QCOMPARE(thumbnail->shows(), Shows::missingCopy);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<CustomTopSnackBar *>(), 15000);
        QCOMPARE(window->findChild<CustomTopSnackBar *>()->message(), notice);
        if (captured)
            QTRY_COMPARE_WITH_TIMEOUT(redrawn.count(), 1, 15000);
        else
            QCOMPARE(redrawn.count(), 0);
        QCOMPARE(middleOf(thumbnail->picture()), shown);
        QCOMPARE(thumbnail->shows(), Shows::picture);
    }

    // Pointing at the picture opens the magnifier above the thumbnail, panned by the pointer; it goes when the pointer
    // leaves, after 5 s without a movement and with its card, and none opens while the list runs to its top.
    void magnifier()
    {
        addOrders(1);
        QVERIFY(picture(QSize(400, 200), Qt::blue).save(prev(1)));
        loadState(1);
        auto window = quorvel::tests::programWindow(QSize(428, 600));
        auto *column = new QVBoxLayout(window.get());
        column->addStretch(1);
        column->addWidget(card(1, window.get()));
        OrderThumbnail *thumbnail = thumbnailOf(window->findChild<OrderCard *>());
        QTRY_VERIFY(thumbnail->isVisible() && thumbnail->y() > 0);

        enter(thumbnail, QPoint(0, 25));
        QVERIFY(m_magnifier->isShown());
        ThumbnailMagnifierView *view = m_magnifier->view();
        QCOMPARE(view->circle(), geometry::magnifierRect(thumbnail->mapTo(window.get(), QPoint(0, 0)), window->size()));
        QCOMPARE(view->pictureRect(), QRectF(0, 0, 460, 230));
        QTest::mouseMove(thumbnail, QPoint(60, 25));
        QCOMPARE(view->pictureRect(), QRectF(-172.5, 0, 460, 230));

        // Each movement gives it 5 s more.
        m_timers.advance(std::chrono::seconds(4));
        QTest::mouseMove(thumbnail, QPoint(50, 25));
        m_timers.advance(std::chrono::seconds(4));
        QVERIFY(m_magnifier->isShown());
        m_timers.advance(std::chrono::milliseconds(1100));
        QVERIFY(!m_magnifier->isShown());

        enter(thumbnail, QPoint(20, 25));
        QVERIFY(m_magnifier->isShown());
        QTest::mouseMove(window.get(), QPoint(5, 5));
        QVERIFY(!m_magnifier->isShown());

        m_state->setScrollingToTop(true, false);
        enter(thumbnail, QPoint(20, 25));
        QVERIFY(!m_magnifier->isShown());

        // It goes with its card.
        m_state->setScrollingToTop(false, false);
        enter(thumbnail, QPoint(20, 25));
        QVERIFY(m_magnifier->isShown());
        delete window->findChild<OrderCard *>();
        QVERIFY(!m_magnifier->isShown());
    }

    // A picture captured again in another shape is panned with its own size, not with the size the first picture
    // was measured at.
    void magnifier_afterARecaptureOfAnotherShape()
    {
        addOrders(1);
        QVERIFY(picture(QSize(400, 200), Qt::blue).save(prev(1)));
        answerCaptures(captureOf(picture(QSize(100, 300), Qt::red)));
        loadState(1);
        auto window = quorvel::tests::programWindow(QSize(428, 600));
        auto *column = new QVBoxLayout(window.get());
        column->addStretch(1);
        column->addWidget(card(1, window.get()));
        OrderThumbnail *thumbnail = thumbnailOf(window->findChild<OrderCard *>());
        enter(thumbnail, QPoint(40, 0));
        QCOMPARE(m_magnifier->view()->pictureRect(), QRectF(-115, 0, 460, 230));

        QTest::mouseClick(thumbnail, Qt::LeftButton, {}, QPoint(40, 0));
        QTRY_COMPARE_WITH_TIMEOUT(thumbnail->picture().size(), QSize(100, 300), 15000);
        enter(thumbnail, QPoint(40, 0));
        QCOMPARE(m_magnifier->view()->pictureRect(), QRectF(0, 0, 230, 690));
    }

    // Cards with their thumbnails and an open magnifier, for a person to look at: a picture, no picture yet, an
    // archived order's copy and an archived order without one.
    void shots()
    {
        addOrders(4, {3, 4});
        QVERIFY(design(QSize(1200, 800)).save(prev(1)));
        QVERIFY(design(QSize(600, 900)).scaledToHeight(200).save(copyOf(3), "JPEG", 85));
        loadState(4);
        auto window = quorvel::tests::programWindow(QSize(428, 760));
        QPalette sheet = window->palette();
        sheet.setColor(QPalette::Window, Qt::white);
        window->setPalette(sheet);
        window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(window.get());
        column->addSpacing(250);
        for (qint64 id = 1; id <= 4; ++id)
            column->addWidget(card(id, window.get()));
        column->addStretch(1);
        const QList<OrderCard *> cards = window->findChildren<OrderCard *>();
        const auto shows = [&cards](int index) { return cards.at(index)->findChild<OrderThumbnail *>()->shows(); };
        QTRY_VERIFY_WITH_TIMEOUT(
            shows(0) == Shows::picture && shows(2) == Shows::picture && shows(3) == Shows::missingCopy, 15000);
        OrderThumbnail *first = cards.first()->findChild<OrderThumbnail *>();
        enter(first, QPoint(60, 20));
        QVERIFY(m_magnifier->isShown());
        m_magnifier->view()->finishEntry();
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/order_card_thumbnails.png")));
    }
};

QUORVEL_TEST_MAIN(TestOrderThumbnail)
#include "tst_order_thumbnail.moc"
