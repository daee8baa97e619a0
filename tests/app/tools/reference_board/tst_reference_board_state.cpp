#include "app/core/detached_task.h"
#include "app/orders/thumbnail/thumbnail_decode_queue.h"
#include "app/tools/reference_board/reference_board_state.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "tests/support/await.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/gated_decoder.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {

constexpr auto kLongPress = 500ms;
constexpr int kHugeDrop = 1000000;

// A board over a store of its own, decoding real files off the UI thread and timing presses on a manual source.
// The warnings it would show are written down.
struct Board {
    ReferenceBoardStore store;
    tests::ManualTimerSource timers;
    ThumbnailDecodeQueue queue{&ThumbnailImage::decode};
    QStringList invalidFiles;
    QStringList tooLargeFiles;
    int limitWarnings = 0;
    QStringList capturePaths;
    std::function<bool(const QString &path)> capture = [](const QString &) { return false; };
    QString captureFolder;
    std::unique_ptr<ReferenceBoardState> state;

    explicit Board(const QString &folder, ThumbnailDecodeQueue *decodes = nullptr) : captureFolder(folder)
    {
        state = makeState(decodes);
    }

    std::unique_ptr<ReferenceBoardState> makeState(ThumbnailDecodeQueue *decodes = nullptr)
    {
        ReferenceBoardState::Hooks hooks;
        hooks.showInvalidFileWarning = [this](const QString &name) { invalidFiles << name; };
        hooks.showTooLargeWarning = [this](const QString &name) { tooLargeFiles << name; };
        hooks.showImageLimitWarning = [this] { ++limitWarnings; };
        hooks.takeRegionScreenshot = [this](QString path) -> QCoro::Task<bool> {
            capturePaths << path;
            co_return capture(path);
        };
        hooks.makeCaptureFolder = [this] { return captureFolder; };
        hooks.nowMs = [] { return qint64(1700000000123); };
        hooks.longPressDelay = kLongPress;
        hooks.longPressSlop = 10;
        auto made = std::make_unique<ReferenceBoardState>(store, timers, std::move(hooks), decodes ? decodes : &queue);
        made->setWindowSize(QSizeF(428, 700));
        return made;
    }

    QList<ReferenceImagePtr> &images() { return store.images(); }
};

QString writePicture(const QString &path, QSize size, const char *format = "PNG", QColor colour = Qt::darkCyan)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    if (!picture.save(path, format))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// A picture added through the board, placed and fitted as the test says.
ReferenceImagePtr addPicture(Board &board, const QString &path, bool isTemporary = false)
{
    tests::await(board.state->addImage(path, isTemporary));
    return board.images().isEmpty() ? nullptr : board.images().last();
}

} // namespace

// The reference board's rules without its widgets: additions and their warnings, the limit, pointer gestures, long
// presses, clearing, captures and the life of the pictures across openings of the page.
class TestReferenceBoardState : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;
    int m_serial = 0;

    QString path(const QString &name) { return m_folder.filePath(QString::number(++m_serial) + name); }

private slots:
    // The limit is tested before reading and again at the append, so sixty additions side by side stop at fifty,
    // each one past it with its own warning.
    void add_sixtyPicturesSideBySide_addsFiftyAndWarnsTenTimes()
    {
        Board board(m_folder.path());
        QStringList paths;
        for (int i = 0; i < 60; ++i)
            paths << writePicture(path(QStringLiteral("_%1.png").arg(i)), QSize(8 + i, 6));
        for (const QString &picture : std::as_const(paths))
            runDetached(board.state->addImage(picture));
        QTRY_COMPARE_WITH_TIMEOUT(board.images().size() + board.limitWarnings, 60, 20000);
        QCOMPARE(board.images().size(), 50);
        QCOMPARE(board.limitWarnings, 10);
        QVERIFY(board.invalidFiles.isEmpty());
        QVERIFY(board.state->isAtImageLimit());

        // A board at the limit refuses before reading.
        tests::await(board.state->addImage(paths.first()));
        QCOMPARE(board.limitWarnings, 11);
        QCOMPARE(board.images().size(), 50);
    }

    // A drop takes only the paths the board has room for, with the additions under way counted, and warns once for
    // the rest however many there are: a million paths start fifty decodes and one warning, and a drop on the full
    // board warns once more.
    void drop_aMillionPaths_takesWhatFitsAndWarnsOnce()
    {
        const auto gate = tests::GatedDecoder::make();
        ThumbnailDecodeQueue gated(gate->decoder());
        Board board(m_folder.path(), &gated);
        QStringList pictures;
        for (int i = 0; i < 60; ++i)
            pictures << writePicture(path(QStringLiteral("_m%1.png").arg(i)), QSize(8 + i, 6));
        QStringList paths;
        paths.reserve(kHugeDrop);
        for (int i = 0; i < kHugeDrop; ++i)
            paths << pictures.at(i % pictures.size());
        board.state->addDroppedFiles(paths);
        QCOMPARE(board.limitWarnings, 1);
        QCOMPARE(gated.queuedCount() + gated.runningCount(), ReferenceBoardStore::kImageLimit);

        // A second drop while the first is still decoding finds no room either.
        board.state->addDroppedFiles(paths.mid(0, 10));
        QCOMPARE(board.limitWarnings, 2);
        QCOMPARE(gated.queuedCount() + gated.runningCount(), ReferenceBoardStore::kImageLimit);

        gate->open();
        QTRY_COMPARE_WITH_TIMEOUT(board.images().size(), ReferenceBoardStore::kImageLimit, 20000);
        QCOMPARE(gate->started(), ReferenceBoardStore::kImageLimit);
        QCOMPARE(gated.queuedCount() + gated.runningCount(), 0);
        QCOMPARE(board.limitWarnings, 2);
        QVERIFY(board.invalidFiles.isEmpty());
        // The first fifty paths, each landing when its decode ends.
        QStringList landed;
        for (const ReferenceImagePtr &image : board.images())
            landed << image->path;
        landed.sort();
        QStringList first = pictures.mid(0, ReferenceBoardStore::kImageLimit);
        first.sort();
        QCOMPARE(landed, first);
        board.state->addDroppedFiles(paths);
        QCOMPARE(board.limitWarnings, 3);
        QCOMPARE(board.images().size(), ReferenceBoardStore::kImageLimit);
    }

    // What is no regular file (a named pipe nobody writes to, a socket, an endless device) is refused at once with
    // the warning, and holds none of the decode queue's places: a picture dropped with two of them, which would take
    // both places, still comes onto the board, and the board goes on working.
    void drop_entriesThatAreNoFile_refusedAndDecodesGoOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipes") << "pipe";
        QTest::newRow("sockets") << "socket";
        QTest::newRow("/dev/zero") << "device";
    }
    void drop_entriesThatAreNoFile_refusedAndDecodesGoOn()
    {
        QFETCH(QString, kind);
        Board board(m_folder.path());
        QStringList entries;
        for (const QString &name : {QStringLiteral("first.png"), QStringLiteral("second.png")}) {
            const QString entry = path(name);
            if (kind == "pipe")
                entries << tests::makeNamedPipe(entry);
            else if (kind == "socket")
                entries << tests::makeSocketEntry(entry);
            else if (entries.isEmpty())
                entries << QStringLiteral("/dev/zero");
            else
                entries << (QFile::link(QStringLiteral("/dev/zero"), entry) ? entry : QString());
            QVERIFY(!entries.last().isEmpty());
        }
        const QString picture = writePicture(path(QStringLiteral("after.png")), QSize(30, 20));

        board.state->addDroppedFiles(entries + QStringList{picture});
        QTRY_COMPARE(board.images().size(), 1);
        QCOMPARE(board.images().first()->path, picture);
        QTRY_COMPARE(board.invalidFiles.size(), 2);
        // The two refusals end side by side, in either order.
        QStringList refused = board.invalidFiles;
        refused.sort();
        QStringList names{QFileInfo(entries.first()).fileName(), QFileInfo(entries.last()).fileName()};
        names.sort();
        QCOMPARE(refused, names);
        QCOMPARE(board.queue.runningCount(), 0);

        board.state->pointerDown(QPointF(5, 5));
        board.state->pointerUp();
        QCOMPARE(board.state->selectedImage(), board.images().first());
    }

    // What is not a picture is named in the warning, without its folder; nothing is added.
    void add_notAPicture_warnsWithItsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("folder") << "folder";
        QTest::newRow("missing file") << "missing";
    }
    void add_notAPicture_warnsWithItsName()
    {
        QFETCH(QString, kind);
        Board board(m_folder.path());
        QString target;
        if (kind == "text") {
            target = writeBytes(path(QStringLiteral("notes.png")), "just some words\n");
        } else if (kind == "folder") {
            target = path(QStringLiteral("Refs"));
            QVERIFY(QDir().mkpath(target));
        } else {
            target = path(QStringLiteral("gone.png"));
        }
        tests::await(board.state->addImage(target));
        QCOMPARE(board.invalidFiles, QStringList{QFileInfo(target).fileName()});
        QVERIFY(board.tooLargeFiles.isEmpty());
        QVERIFY(board.images().isEmpty());
    }

    // A picture too large to decode is named in a warning of its own, which says so; nothing is added.
    void add_tooLargeToDecode_saysSo_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::newRow("30000 × 30000") << QSize(30000, 30000);
        QTest::newRow("a very long strip") << QSize(1000000, 100);
    }
    void add_tooLargeToDecode_saysSo()
    {
        QFETCH(QSize, claimed);
        Board board(m_folder.path());
        const QString target = writeBytes(path(QStringLiteral("huge.png")), tests::claimedSizePng(claimed));
        tests::await(board.state->addImage(target));
        QCOMPARE(board.tooLargeFiles, QStringList{QFileInfo(target).fileName()});
        QVERIFY(board.invalidFiles.isEmpty());
        QVERIFY(board.images().isEmpty());
    }

    // Damaged and awkward pictures end in a warning or a picture on the board, never a hang or a crash; a long strip
    // is kept small enough to draw.
    void add_awkwardPictures_warnOrDraw_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("mustDraw");
        QTest::newRow("over the reader's allocation limit") << "allocation" << false;
        QTest::newRow("truncated PNG") << "truncated" << false;
        QTest::newRow("1 × 30000 strip") << "strip" << true;
    }
    void add_awkwardPictures_warnOrDraw()
    {
        QFETCH(QString, kind);
        QFETCH(bool, mustDraw);
        Board board(m_folder.path());
        QString target = path(kind + QStringLiteral(".png"));
        if (kind == "allocation") {
            // 6000 × 6000 with alpha decodes to 144 MB, past the 128 MiB a reader allocates.
            QImage picture(6000, 6000, QImage::Format_ARGB32);
            picture.fill(QColor(10, 200, 30, 128));
            QVERIFY(picture.save(target, "PNG"));
        } else if (kind == "truncated") {
            QImage picture(600, 400, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "PNG"));
            writeBytes(target, bytes.left(bytes.size() / 2));
        } else {
            writePicture(target, QSize(1, 30000));
        }
        tests::await(board.state->addImage(target));
        QCOMPARE(board.invalidFiles.size() + board.images().size(), 1);
        QVERIFY(board.tooLargeFiles.isEmpty());
        if (mustDraw)
            QCOMPARE(board.images().size(), 1);
        if (!board.images().isEmpty()) {
            const ReferenceImage &image = *board.images().first();
            // The kept picture fits twice the window; the geometry stays the file's.
            QVERIFY(image.image.width() <= 856 && image.image.height() <= 1400);
            QVERIFY(image.width > 0 && image.height > 0);
        } else {
            QCOMPARE(board.invalidFiles, QStringList{QFileInfo(target).fileName()});
        }
    }

    // A new picture lands on top at the top-left corner, not yet fitted, with the file's pixel size; what is kept
    // of it is never the full file when that is larger than the board can show.
    void add_picture_landsOnTopAtTheCorner()
    {
        Board board(m_folder.path());
        addPicture(board, writePicture(path(QStringLiteral("a.jpg")), QSize(40, 30), "JPEG"));
        const ReferenceImagePtr big =
            addPicture(board, writePicture(path(QStringLiteral("b.jpg")), QSize(4000, 3000), "JPEG"));
        QCOMPARE(board.images().size(), 2);
        QCOMPARE(board.images().last(), big);
        QCOMPARE(big->position, QPointF(0, 0));
        QCOMPARE(big->scale, 1.0);
        QCOMPARE(big->width, 4000.0);
        QCOMPARE(big->height, 3000.0);
        QVERIFY(!big->isTemporary);
        QCOMPARE(big->image.size(), QSize(856, 642));

        board.state->prepareFrame();
        QVERIFY(qAbs(big->scale - 0.0963) < 1e-9);
    }

    // A page closed while a file is decoding adds nothing; a file gone before the append adds nothing and says
    // nothing.
    void add_pageClosedOrFileGone_addsNothing()
    {
        const auto gate = tests::GatedDecoder::make();
        ThumbnailDecodeQueue gated(gate->decoder());
        Board board(m_folder.path(), &gated);
        const QString kept = writePicture(path(QStringLiteral("kept.png")), QSize(20, 20));
        const QString gone = writePicture(path(QStringLiteral("gone.png")), QSize(20, 20));

        board.state->addDroppedFiles({gone});
        QTRY_COMPARE(gate->started(), 1);
        QVERIFY(QFile::remove(gone));
        gate->open(1);
        QTest::qWait(50);
        QTRY_COMPARE(gated.runningCount(), 0);
        QTest::qWait(20);
        QVERIFY(board.images().isEmpty());
        QVERIFY(board.invalidFiles.isEmpty());

        board.state->addDroppedFiles({kept});
        QTRY_COMPARE(gate->started(), 2);
        board.state.reset(); // the page closes
        gate->open(1);
        QTRY_COMPARE(gated.runningCount(), 0);
        QTest::qWait(20);
        QVERIFY(board.images().isEmpty());
    }

    // The pictures belong to the store: a page opened again shows the same pictures in the same places.
    void reopen_showsTheSamePictures()
    {
        Board board(m_folder.path());
        const ReferenceImagePtr image = addPicture(board, writePicture(path(QStringLiteral("r.png")), QSize(200, 100)));
        image->position = QPointF(33, 44);
        image->scale = 1.5;
        board.state->pointerDown(QPointF(60, 70));
        QCOMPARE(board.state->selectedImage(), image);

        board.state = board.makeState();
        QCOMPARE(board.state->images().size(), 1);
        QCOMPARE(board.state->images().first(), image);
        QCOMPARE(image->position, QPointF(33, 44));
        QCOMPARE(image->scale, 1.5);
        // The selection was the page's.
        QVERIFY(!board.state->selectedImage());
    }

    // Pointer gestures: a press in the middle moves, a press in an edge zone scales from that edge around the
    // centre; near the left and top corner it scales horizontally.
    void pointer_movesOrScalesByWhereThePressBegan_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("position");
        // A 200 × 100 picture at (100, 100), scale 1.5: drawn 300 × 150.
        QTest::newRow("middle moves") << QPointF(250, 175) << QPointF(30, -20) << 1.5 << QPointF(130, 80);
        QTest::newRow("right edge +20 px") << QPointF(395, 175) << QPointF(20, 0) << 1.6 << QPointF(90, 95);
        QTest::newRow("left edge +20 px") << QPointF(105, 175) << QPointF(20, 0) << 1.4 << QPointF(110, 105);
        QTest::newRow("left and top corner, moved down")
            << QPointF(105, 105) << QPointF(0, 20) << 1.5 << QPointF(100, 100);
        QTest::newRow("left and top corner, moved left")
            << QPointF(105, 105) << QPointF(-20, 0) << 1.6 << QPointF(90, 95);
    }
    void pointer_movesOrScalesByWhereThePressBegan()
    {
        QFETCH(QPointF, press);
        QFETCH(QPointF, delta);
        QFETCH(double, scale);
        QFETCH(QPointF, position);
        Board board(m_folder.path());
        const ReferenceImagePtr image = addPicture(board, writePicture(path(QStringLiteral("p.png")), QSize(200, 100)));
        image->position = QPointF(100, 100);
        image->scale = 1.5;

        board.state->pointerDown(press);
        QCOMPARE(board.state->selectedImage(), image);
        board.state->pointerMove(press + delta / 2);
        board.state->pointerMove(press + delta);
        board.state->pointerUp();
        QVERIFY2(qAbs(image->scale - scale) < 1e-9, qPrintable(QString::number(image->scale)));
        QVERIFY2(QLineF(image->position, position).length() < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(image->position.x()).arg(image->position.y())));
        QVERIFY(!board.state->activeEdgeDrag());
    }

    // The selected picture's handles: a corner handle outside the picture scales along its diagonal alone; a press
    // on the background clears the selection; a right click brings a picture to the front.
    void selection_handlesBackgroundAndFront()
    {
        Board board(m_folder.path());
        const ReferenceImagePtr below = addPicture(board, writePicture(path(QStringLiteral("l.png")), QSize(200, 100)));
        const ReferenceImagePtr above = addPicture(board, writePicture(path(QStringLiteral("u.png")), QSize(200, 100)));
        below->position = QPointF(100, 100);
        below->scale = 1.0 + 1e-9; // fitted already
        above->position = QPointF(150, 120);
        above->scale = 0.5;

        board.state->pointerDown(QPointF(110, 150));
        board.state->pointerUp();
        QCOMPARE(board.state->selectedImage(), below);

        // Bottom-right corner handle of the selected picture, 10 px outside it: only the handle scales.
        const double before = below->scale;
        board.state->pointerDown(QPointF(310, 210));
        board.state->pointerMove(QPointF(330, 230));
        board.state->pointerUp();
        QVERIFY(qAbs(below->scale - (before + 20 * M_SQRT2 * 0.005)) < 1e-9);

        board.state->secondaryClick(QPointF(110, 150));
        QCOMPARE(board.images().last(), below);
        QCOMPARE(board.state->selectedImage(), below);

        board.state->pointerDown(QPointF(400, 600));
        board.state->pointerUp();
        QVERIFY(!board.state->selectedImage());
    }

    // A long press shows the deletion bar; released after ten ticks the picture stays, held for twelve it goes,
    // and with it the file of a capture, never a dropped file.
    void longPress_releasedEarlyKeepsHeldTwelveTicksRemoves_data()
    {
        QTest::addColumn<bool>("isTemporary");
        QTest::newRow("dropped file") << false;
        QTest::newRow("capture") << true;
    }
    void longPress_releasedEarlyKeepsHeldTwelveTicksRemoves()
    {
        QFETCH(bool, isTemporary);
        Board board(m_folder.path());
        const QString file = writePicture(path(QStringLiteral("held.png")), QSize(200, 100));
        const ReferenceImagePtr image = addPicture(board, file, isTemporary);
        image->scale = 1.5;

        board.state->pointerDown(QPointF(150, 75));
        board.timers.advance(kLongPress);
        QCOMPARE(board.state->deleteProgress(*image), std::optional(0.0));
        board.timers.advance(1000ms);
        QVERIFY(qAbs(*board.state->deleteProgress(*image) - 10.0 / 12) < 1e-9);
        board.state->pointerUp();
        QVERIFY(!board.state->deleteProgress(*image));
        QCOMPARE(board.timers.activeTimers(), 0);
        board.timers.advance(2000ms);
        QCOMPARE(board.images().size(), 1);

        board.state->pointerDown(QPointF(150, 75));
        board.timers.advance(kLongPress);
        board.timers.advance(1100ms);
        QCOMPARE(board.images().size(), 1);
        board.timers.advance(100ms);
        QVERIFY(board.images().isEmpty());
        QVERIFY(!board.state->selectedImage());
        QCOMPARE(board.timers.activeTimers(), 0);
        QCOMPARE(QFile::exists(file), !isTemporary);
        board.state->pointerUp();
    }

    // A press that wanders off before the delay is a drag, not a long press.
    void longPress_cancelledByMovement()
    {
        Board board(m_folder.path());
        const ReferenceImagePtr image = addPicture(board, writePicture(path(QStringLiteral("m.png")), QSize(200, 100)));
        image->scale = 1.5;
        board.state->pointerDown(QPointF(150, 75));
        board.state->pointerMove(QPointF(170, 75));
        board.timers.advance(3000ms);
        QVERIFY(!board.state->deleteProgress(*image));
        QCOMPARE(board.images().size(), 1);
        board.state->pointerUp();
    }

    // Closing the page stops held deletions: the picture stays on the board.
    void close_stopsDeletionsPicturesStay()
    {
        Board board(m_folder.path());
        const ReferenceImagePtr image = addPicture(board, writePicture(path(QStringLiteral("c.png")), QSize(200, 100)));
        image->scale = 1.5;
        board.state->pointerDown(QPointF(150, 75));
        board.timers.advance(kLongPress + 500ms);
        board.state.reset();
        QCOMPARE(board.timers.activeTimers(), 0);
        board.timers.advance(5000ms);
        QCOMPARE(board.images().size(), 1);
    }

    // Clearing deletes only the captures' files; clearing an empty board changes nothing.
    void clear_deletesOnlyCaptures()
    {
        Board board(m_folder.path());
        QSignalSpy changes(board.state.get(), &ReferenceBoardState::changed);
        board.state->clearBoard();
        QCOMPARE(changes.count(), 0);

        const QString dropped = writePicture(path(QStringLiteral("d.png")), QSize(20, 20));
        const QString captured = writePicture(path(QStringLiteral("screenshot_1.png")), QSize(20, 20));
        const QString capturedGone = writePicture(path(QStringLiteral("screenshot_2.png")), QSize(20, 20));
        addPicture(board, dropped);
        addPicture(board, captured, true);
        addPicture(board, capturedGone, true);
        QVERIFY(QFile::remove(capturedGone)); // deleting a file that is gone already is no matter
        board.images().first()->scale = 1.5;
        board.state->pointerDown(QPointF(5, 5));
        board.timers.advance(kLongPress + 300ms);

        board.state->clearBoard();
        QVERIFY(board.images().isEmpty());
        QVERIFY(!board.state->selectedImage());
        QCOMPARE(board.timers.activeTimers(), 0);
        QVERIFY(QFile::exists(dropped));
        QVERIFY(!QFile::exists(captured));
        board.state->pointerUp();
    }

    // A capture goes into a new file named by the time and comes onto the board as a temporary picture; a
    // cancelled capture adds nothing and says nothing. A double click captures over a picture only.
    void capture_addsTheFileAsATemporaryPicture()
    {
        QTemporaryDir captures;
        Board board(captures.path());
        tests::await(board.state->takeScreenshot());
        QCOMPARE(board.capturePaths, QStringList{captures.filePath(QStringLiteral("screenshot_1700000000123.png"))});
        QVERIFY(board.images().isEmpty());
        QVERIFY(board.invalidFiles.isEmpty());

        board.capture = [](const QString &path) {
            writePicture(path, QSize(300, 200));
            return true;
        };
        board.state->doubleClick(QPointF(50, 50)); // the empty background
        QTest::qWait(20);
        QCOMPARE(board.capturePaths.size(), 1);

        tests::await(board.state->takeScreenshot());
        QCOMPARE(board.images().size(), 1);
        const ReferenceImagePtr image = board.images().first();
        QVERIFY(image->isTemporary);
        QCOMPARE(image->path, board.capturePaths.last());
        QCOMPARE(image->width, 300.0);

        board.state->doubleClick(QPointF(20, 20)); // on the picture
        QTRY_COMPARE(board.images().size(), 2);
    }
};

QUORVEL_TEST_MAIN(TestReferenceBoardState)
#include "tst_reference_board_state.moc"
