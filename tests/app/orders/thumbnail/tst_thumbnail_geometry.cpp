#include "app/orders/thumbnail/thumbnail_geometry.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
namespace geometry = quorvel::app::thumbnail_geometry;

// Where the card's preview picture and its magnifier go.
class TestThumbnailGeometry : public QObject {
    Q_OBJECT

private slots:
    // A 230-px circle centred on the thumbnail's left edge, 20 px above it, kept inside the window.
    void magnifierRect_data()
    {
        QTest::addColumn<QPoint>("thumbnail"); // its top-left corner in the window
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("circle");
        QTest::newRow("room all round") << QPoint(300, 400) << QSize(640, 1040) << QRect(185, 150, 230, 230);
        QTest::newRow("near the top-left corner") << QPoint(40, 60) << QSize(640, 1040) << QRect(0, 0, 230, 230);
        QTest::newRow("near the right edge") << QPoint(600, 400) << QSize(640, 1040) << QRect(410, 150, 230, 230);
        QTest::newRow("a window lower than the circle")
            << QPoint(300, 400) << QSize(640, 200) << QRect(185, -30, 230, 230);
    }
    void magnifierRect()
    {
        QFETCH(QPoint, thumbnail);
        QFETCH(QSize, window);
        QFETCH(QRect, circle);
        QCOMPARE(geometry::magnifierRect(thumbnail, window), circle);
    }

    // Moving the pointer across the 80 × 50 thumbnail pans a wide picture from its left to its right end and a tall
    // one from its top to its bottom; a picture whose size is not known yet is shown whole.
    void magnifiedPicture_data()
    {
        QTest::addColumn<QSize>("size"); // empty: not known
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("wide, pointer at the left edge") << QSize(400, 200) << QPointF(0, 25) << QRectF(0, 0, 460, 230);
        QTest::newRow("wide, pointer in the middle") << QSize(400, 200) << QPointF(40, 25) << QRectF(-115, 0, 460, 230);
        QTest::newRow("wide, pointer at the right edge")
            << QSize(400, 200) << QPointF(80, 25) << QRectF(-230, 0, 460, 230);
        QTest::newRow("wide, pointer beyond the edge")
            << QSize(400, 200) << QPointF(120, -10) << QRectF(-230, 0, 460, 230);
        QTest::newRow("tall, pointer at the top") << QSize(100, 300) << QPointF(40, 0) << QRectF(0, 0, 230, 690);
        QTest::newRow("tall, pointer at the bottom") << QSize(100, 300) << QPointF(40, 50) << QRectF(0, -460, 230, 690);
        QTest::newRow("size not known") << QSize() << QPointF(80, 50) << QRectF(0, 57.5, 230, 115);
    }
    void magnifiedPicture()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, drawn);
        const std::optional<QSize> known = size.isEmpty() ? std::nullopt : std::optional<QSize>(size);
        QCOMPARE(geometry::magnifiedPicture(known, QSizeF(400, 200), geometry::magnifierAlignment(pointer)), drawn);
    }

    // The thumbnail fits a picture inside without cropping; an archived order's copy covers it.
    void thumbnail_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("fitted");
        QTest::addColumn<QRectF>("covering");
        QTest::newRow("wide") << QSizeF(320, 100) << QRectF(0, 12.5, 80, 25) << QRectF(-40, 0, 160, 50);
        QTest::newRow("tall") << QSizeF(100, 200) << QRectF(27.5, 0, 25, 50) << QRectF(0, -55, 80, 160);
    }
    void thumbnail()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, fitted);
        QFETCH(QRectF, covering);
        const QRectF box(0, 0, geometry::kThumbnailWidth, geometry::kThumbnailHeight);
        QCOMPARE(geometry::fitInside(picture, box), fitted);
        QCOMPARE(geometry::cover(picture, box), covering);
    }
};

QUORVEL_TEST_MAIN(TestThumbnailGeometry)
#include "tst_thumbnail_geometry.moc"
