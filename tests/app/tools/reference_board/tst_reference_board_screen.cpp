#include "app/shell/drop_zone_manager.h"
#include "app/tools/reference_board/reference_board_canvas.h"
#include "app/tools/reference_board/reference_board_screen.h"
#include "app/tools/reference_board/reference_board_state.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "tests/support/claimed_size_bmp.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/platform_drop_data.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {

QString writePicture(const QString &path, QSize size, QColor from, QColor to)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(
        picture.rect().adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4));
    painter.end();
    if (!picture.save(path))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// The reference board page in its window: its drop zone, the drops it takes, its warnings and how it looks.
class TestReferenceBoardScreen : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;
    DropZoneManager m_zones;
    ReferenceBoardStore m_store;
    tests::ManualTimerSource m_timers;
    std::unique_ptr<QWidget> m_window;
    ReferenceBoardScreen *m_screen = nullptr;

    void openPage()
    {
        m_window = tests::programWindow(QSize(428, 700));
        m_screen = new ReferenceBoardScreen(m_zones, m_store, m_timers, m_window.get());
        m_screen->setGeometry(m_window->rect());
        m_screen->show();
    }

    void drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        dropData(mime);
    }

    // A drop as another program sends it: the bytes of its list of addresses.
    void dropUriList(const QByteArray &uriList)
    {
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
        dropData(mime);
    }

    void dropData(QMimeData &mime)
    {
        QDragEnterEvent enter(QPoint(200, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_screen, &enter);
        QDropEvent release(QPointF(200, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_screen, &release);
    }

    QList<CustomTopSnackBar *> notices() const { return m_window->findChildren<CustomTopSnackBar *>(); }

private slots:
    void init()
    {
        m_zones.resetForTests();
        m_store.images().clear();
    }
    void cleanup()
    {
        m_window.reset();
        m_screen = nullptr;
    }

    // The page puts its zone on top while it is open and takes it off when the last page closes.
    void dropZone_onTopWhileOpen()
    {
        m_zones.setActive(DropZoneManager::kOrdersCard);
        openPage();
        QVERIFY(m_zones.isActive(DropZoneManager::kReferenceBoard));
        // A page that goes while the next one is open already leaves the zone to it.
        auto *next = new ReferenceBoardScreen(m_zones, m_store, m_timers, m_window.get());
        delete m_screen;
        QVERIFY(m_zones.isActive(DropZoneManager::kReferenceBoard));
        m_screen = next;
        m_window.reset();
        QVERIFY(m_zones.isActive(DropZoneManager::kOrdersCard));
        QVERIFY(!m_zones.stack().contains(DropZoneManager::kReferenceBoard));
    }

    // Dropped pictures come onto the board; a drop while another zone is on top does nothing.
    void drop_addsOnlyWhileTheZoneIsOnTop()
    {
        openPage();
        const QString picture =
            writePicture(m_folder.filePath(QStringLiteral("drop.png")), QSize(64, 48), Qt::red, Qt::blue);
        m_zones.setActive(DropZoneManager::kOrderFilesPanel);
        drop({picture});
        QTest::qWait(200);
        QVERIFY(m_store.images().isEmpty());
        QVERIFY(notices().isEmpty());

        m_zones.setActive(DropZoneManager::kReferenceBoard);
        drop({picture, picture});
        QTRY_COMPARE(m_store.images().size(), 2);
        QCOMPARE(m_store.images().first()->path, picture);
    }

    // The warnings are compact top notices over the window: a file that is no picture is not supported, a picture
    // too large to decode is said to be too large.
    void drop_fileNotTaken_showsWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a picture") << "brief.txt" << QByteArray("words") << "Unsupported file"
                                       << "Cannot load brief.txt. Only image files are supported.";
        QTest::newRow("30000 × 30000 picture")
            << "poster.png" << tests::claimedSizePng(QSize(30000, 30000)) << "Reference board"
            << "Cannot load poster.png. The image is too large to open.";
        QTest::newRow("7000 × 7000 picture decoded whole")
            << "scan.bmp" << tests::claimedSizeBmp(QSize(7000, 7000)) << "Reference board"
            << "Cannot load scan.bmp. The image is too large to open.";
    }
    void drop_fileNotTaken_showsWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, message);
        openPage();
        const QString path = m_folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        drop({path});
        QTRY_COMPARE(notices().size(), 1);
        CustomTopSnackBar *notice = notices().first();
        QCOMPARE(notice->title(), title);
        QCOMPARE(notice->message(), message);
        QCOMPARE(notice->kind(), SnackBarType::error);
        QVERIFY(notice->isCompact());
        QVERIFY(m_store.images().isEmpty());
    }

    // A drop from another program: the pictures its list names come onto the board, as many as there is room for,
    // and one notice when the list names more. "{folder}" stands for the test folder's address.
    void drop_fromAnotherProgram_data()
    {
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<int>("onTheBoard");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("limitNotice");
        const QStringList three{"a.png", "b.png", "c.png"};
        QTest::newRow("a few paths, CRLF")
            << three << QByteArray("{folder}/a.png\r\n{folder}/b.png\r\n{folder}/c.png\r\n") << 0 << three << false;
        QTest::newRow("LF, no final line break")
            << three << QByteArray("{folder}/a.png\n{folder}/b.png\n{folder}/c.png") << 0 << three << false;
        QTest::newRow("comments, blank lines, other addresses")
            << three
            << QByteArray("# dropped files\r\n{folder}/a.png\r\n\r\nhttps://example.com/x.png\r\n#{folder}/b.png\r\n"
                          "{folder}/c.png\r\n")
            << 0 << QStringList{"a.png", "c.png"} << false;
        QTest::newRow("percent-encoded names")
            << QStringList{QStringLiteral("zdjęcie 1.png"), "100% #2.png"}
            << QByteArray("{folder}/zdj%C4%99cie%201.png\r\n{folder}/100%25%20%232.png\r\n") << 0
            << QStringList{QStringLiteral("zdjęcie 1.png"), "100% #2.png"} << false;
        QTest::newRow("more than the room left")
            << three << QByteArray("{folder}/a.png\r\n{folder}/b.png\r\n{folder}/c.png\r\n")
            << ReferenceBoardStore::kImageLimit - 2 << QStringList{"a.png", "b.png"} << true;
        QTest::newRow("more than the room left, counted past other addresses")
            << three
            << QByteArray("https://example.com/x.png\r\n{folder}/a.png\r\nhttps://example.com/y.png\r\n"
                          "{folder}/b.png\r\n")
            << ReferenceBoardStore::kImageLimit - 2 << QStringList{"a.png", "b.png"} << false;
    }
    void drop_fromAnotherProgram()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QByteArray, uriList);
        QFETCH(int, onTheBoard);
        QFETCH(QStringList, added);
        QFETCH(bool, limitNotice);
        openPage();
        for (const QString &name : pictures)
            writePicture(m_folder.filePath(name), QSize(64, 48), Qt::red, Qt::blue);
        for (int i = 0; i < onTheBoard; ++i)
            m_store.images().append(std::make_shared<ReferenceImage>());
        dropUriList(uriList.replace("{folder}", QUrl::fromLocalFile(m_folder.path()).toEncoded()));
        QTRY_COMPARE(m_store.images().size(), onTheBoard + added.size());
        QStringList paths;
        for (const ReferenceImagePtr &image : m_store.images().sliced(onTheBoard))
            paths << image->path;
        paths.sort();
        QStringList expected;
        for (const QString &name : added)
            expected << m_folder.filePath(name);
        expected.sort();
        QCOMPARE(paths, expected);
        if (limitNotice) {
            QTRY_COMPARE(notices().size(), 1);
            QCOMPARE(notices().first()->message(),
                     QStringLiteral("You can add up to 50 images. Remove some to free space."));
        } else {
            QVERIFY(notices().isEmpty());
        }
    }

    void drop_atTheLimit_showsTheLimitNotice()
    {
        openPage();
        for (int i = 0; i < ReferenceBoardStore::kImageLimit; ++i)
            m_store.images().append(std::make_shared<ReferenceImage>());
        drop({m_folder.filePath(QStringLiteral("any.png"))});
        QTRY_COMPARE(notices().size(), 1);
        QCOMPARE(notices().first()->title(), QStringLiteral("Reference board"));
        QCOMPARE(notices().first()->message(),
                 QStringLiteral("You can add up to 50 images. Remove some to free space."));
        QCOMPARE(notices().first()->kind(), SnackBarType::info);
    }

    // The clear button empties the board; the two round buttons sit at the top-right corner, one above the other.
    void buttons_clearAndPlace()
    {
        openPage();
        drop({writePicture(m_folder.filePath(QStringLiteral("c.png")), QSize(64, 48), Qt::green, Qt::black)});
        QTRY_COMPARE(m_store.images().size(), 1);
        auto *capture = m_screen->findChild<QPushButton *>(QStringLiteral("referenceBoardCapture"));
        auto *clear = m_screen->findChild<QPushButton *>(QStringLiteral("referenceBoardClear"));
        QVERIFY(capture && clear);
        QCOMPARE(capture->geometry(), QRect(428 - 16 - 40, 16, 40, 40));
        QCOMPARE(clear->geometry(), QRect(428 - 16 - 40, 16 + 40 + 12, 40, 40));
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(m_store.images().isEmpty());
    }

    // Three pictures, the last selected with its frame and handles, the first being deleted; written to
    // QUORVEL_PNG_DIR for a person to look at. Pixmaps are made at the drawn size, never at the files' size.
    void render_threePictures()
    {
        openPage();
        drop({writePicture(m_folder.filePath(QStringLiteral("one.png")), QSize(4000, 3000), QColor(0xE9, 0x1E, 0x63),
                           QColor(0x3F, 0x51, 0xB5)),
              writePicture(m_folder.filePath(QStringLiteral("two.png")), QSize(600, 900), QColor(0xFF, 0xC1, 0x07),
                           QColor(0x00, 0x96, 0x88)),
              writePicture(m_folder.filePath(QStringLiteral("three.png")), QSize(800, 500), QColor(0x8B, 0xC3, 0x4A),
                           QColor(0x21, 0x21, 0x21))});
        QTRY_COMPARE_WITH_TIMEOUT(m_store.images().size(), 3, 10000);
        ReferenceBoardState &state = m_screen->state();
        state.prepareFrame();
        ReferenceImagePtr big, tall, wide;
        for (const ReferenceImagePtr &image : m_store.images())
            (image->width == 4000 ? big : image->width == 600 ? tall : wide) = image;
        big->position = QPointF(20, 40);
        reference_board_geometry::applyScale(*tall, 0.3);
        tall->position = QPointF(236, 360);
        reference_board_geometry::applyScale(*wide, 0.4);
        wide->position = QPointF(24, 400);
        state.pointerDown(wide->rect().center());
        state.pointerUp();
        state.pointerDown(big->rect().center());
        m_timers.advance(1400ms); // the platform's 800 ms delay, then half of the bar
        state.pointerDown(wide->rect().center() + QPointF(1, 0));
        const QImage shot = m_screen->grab().toImage();
        state.pointerUp();

        QCOMPARE(m_screen->canvas()->imagePainter().cachedCount(), 3);
        QVERIFY(tests::savePngIfAsked(m_screen, QStringLiteral("reference_board_three_pictures.png")));
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(shot.save(tests::pngPath(QStringLiteral("reference_board_deleting.png"))));
        // The ground is the board's dark, and the big picture shows at its first fit.
        QCOMPARE(shot.pixelColor(5, 5), AppColors::referenceBoardBackground());
        QVERIFY(shot.pixelColor(300, 100) != AppColors::referenceBoardBackground());
    }
};

QUORVEL_TEST_MAIN(TestReferenceBoardScreen)
#include "tst_reference_board_screen.moc"
