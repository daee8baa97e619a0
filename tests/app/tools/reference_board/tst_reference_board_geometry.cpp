#include "app/tools/reference_board/reference_board_geometry.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
namespace geometry = quorvel::app::reference_board_geometry;

Q_DECLARE_METATYPE(geometry::EdgeDragConfig)
Q_DECLARE_METATYPE(std::optional<geometry::EdgeDragConfig>)

namespace {

ReferenceImage imageOf(double width, double height, QPointF position, double scale)
{
    ReferenceImage image;
    image.width = width;
    image.height = height;
    image.position = position;
    image.scale = scale;
    return image;
}

} // namespace

// The reference board's numbers: the first fit, scaling around the centre, the edge zones and the drags of edges
// and corners.
class TestReferenceBoardGeometry : public QObject {
    Q_OBJECT

private slots:
    // The first fit is not held to the scale range; the first scaling gesture clamps it.
    void firstFit_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<double>("fit");
        QTest::addColumn<double>("afterFirstGesture");
        QTest::newRow("4000 × 3000 in the panel") << QSizeF(428, 700) << QSizeF(4000, 3000) << 0.0963 << 0.1;
        QTest::newRow("16 × 16 in the panel") << QSizeF(428, 700) << QSizeF(16, 16) << 24.075 << 3.0;
        QTest::newRow("tall, limited by the height") << QSizeF(428, 700) << QSizeF(100, 1400) << 0.45 << 0.45;
    }
    void firstFit()
    {
        QFETCH(QSizeF, window);
        QFETCH(QSizeF, picture);
        QFETCH(double, fit);
        QFETCH(double, afterFirstGesture);
        ReferenceImage image = imageOf(picture.width(), picture.height(), QPointF(0, 0), 1.0);
        geometry::fitIfUnfitted(image, window);
        QVERIFY2(qAbs(image.scale - fit) < 1e-9, qPrintable(QString::number(image.scale, 'g', 12)));

        // Fitted once, the picture keeps its scale at the next frame.
        geometry::fitIfUnfitted(image, window);
        QVERIFY(qAbs(image.scale - fit) < 1e-9);

        geometry::applyScale(image, image.scale); // a gesture that moved nothing
        QCOMPARE(image.scale, afterFirstGesture);
    }

    // 1.0 marks a picture not yet fitted, also one scaled back to exactly 1.0.
    void firstFit_againWhenScaledToOne()
    {
        ReferenceImage image = imageOf(200, 100, QPointF(10, 10), 1.2);
        geometry::applyScale(image, 1.0);
        QCOMPARE(image.scale, 1.0);
        geometry::fitIfUnfitted(image, QSizeF(428, 700));
        QCOMPARE(image.scale, 0.9 * 428 / 200);
    }

    void applyScale_keepsTheCentre_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("newScale");
        QTest::addColumn<double>("expectedScale");
        QTest::addColumn<QPointF>("expectedPosition");
        QTest::newRow("1.5 to 2.0") << QPointF(0, 0) << 1.5 << 2.0 << 2.0 << QPointF(-50, -25);
        QTest::newRow("shrunk") << QPointF(0, 0) << 2.0 << 1.5 << 1.5 << QPointF(50, 25);
        QTest::newRow("clamped above") << QPointF(0, 0) << 2.0 << 5.0 << 3.0 << QPointF(-100, -50);
        QTest::newRow("clamped below") << QPointF(100, 100) << 1.0 << 0.01 << 0.1 << QPointF(190, 145);
    }
    void applyScale_keepsTheCentre()
    {
        QFETCH(QPointF, position);
        QFETCH(double, scale);
        QFETCH(double, newScale);
        QFETCH(double, expectedScale);
        QFETCH(QPointF, expectedPosition);
        ReferenceImage image = imageOf(200, 100, position, scale);
        const QPointF centre = geometry::imageCenter(image);
        geometry::applyScale(image, newScale);
        QCOMPARE(image.scale, expectedScale);
        QCOMPARE(image.position, expectedPosition);
        QCOMPARE(geometry::imageCenter(image), centre);
    }

    // Left, right, top, bottom in that order: near a corner the side edge wins.
    void edgeConfigForPosition_data()
    {
        QTest::addColumn<QPointF>("local");
        QTest::addColumn<std::optional<geometry::EdgeDragConfig>>("expected");
        using Edge = std::optional<geometry::EdgeDragConfig>;
        QTest::newRow("left edge") << QPointF(14, 50) << Edge(geometry::kLeftEdge);
        QTest::newRow("just inside the left zone's end") << QPointF(14.5, 50) << Edge();
        QTest::newRow("right edge") << QPointF(186, 50) << Edge(geometry::kRightEdge);
        QTest::newRow("top edge") << QPointF(100, 3) << Edge(geometry::kTopEdge);
        QTest::newRow("bottom edge") << QPointF(100, 90) << Edge(geometry::kBottomEdge);
        QTest::newRow("left and top corner") << QPointF(5, 5) << Edge(geometry::kLeftEdge);
        QTest::newRow("right and bottom corner") << QPointF(195, 95) << Edge(geometry::kRightEdge);
        QTest::newRow("middle") << QPointF(100, 50) << Edge();
    }
    void edgeConfigForPosition()
    {
        QFETCH(QPointF, local);
        QFETCH(std::optional<geometry::EdgeDragConfig>, expected);
        QCOMPARE(geometry::edgeConfigForPosition(QSizeF(200, 100), local), expected);
    }

    // Dragging an edge outward enlarges the picture and inward shrinks it; corners follow their diagonal.
    void dragScale_data()
    {
        QTest::addColumn<QString>("grip");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("change");
        QTest::newRow("right edge 20 px right") << "right" << QPointF(20, 0) << 0.1;
        QTest::newRow("left edge 20 px right") << "left" << QPointF(20, 0) << -0.1;
        QTest::newRow("left edge ignores vertical movement") << "left" << QPointF(0, 40) << 0.0;
        QTest::newRow("top edge 20 px up") << "top" << QPointF(0, -20) << 0.1;
        QTest::newRow("bottom edge 20 px down") << "bottom" << QPointF(0, 20) << 0.1;
        QTest::newRow("bottom-right corner outward") << "bottomRight" << QPointF(20, 20) << 0.1 * M_SQRT2;
        QTest::newRow("top-left corner outward") << "topLeft" << QPointF(-20, -20) << 0.1 * M_SQRT2;
        QTest::newRow("top-left corner along its edge") << "topLeft" << QPointF(20, -20) << 0.0;
    }
    void dragScale()
    {
        QFETCH(QString, grip);
        QFETCH(QPointF, delta);
        QFETCH(double, change);
        const double scale = 1.0;
        double result = 0;
        if (grip == "right")
            result = geometry::edgeDragScale(scale, geometry::kRightEdge, delta);
        else if (grip == "left")
            result = geometry::edgeDragScale(scale, geometry::kLeftEdge, delta);
        else if (grip == "top")
            result = geometry::edgeDragScale(scale, geometry::kTopEdge, delta);
        else if (grip == "bottom")
            result = geometry::edgeDragScale(scale, geometry::kBottomEdge, delta);
        else if (grip == "bottomRight")
            result = geometry::cornerDragScale(scale, QPointF(1, 1), delta);
        else
            result = geometry::cornerDragScale(scale, QPointF(-1, -1), delta);
        QVERIFY2(qAbs(result - (scale + change)) < 1e-12, qPrintable(QString::number(result, 'g', 12)));
    }

    // Eight handles, on the edge midpoints and the corners, each a 40 × 40 grab area centred there.
    void handlesOf()
    {
        const QList<geometry::Handle> handles = geometry::handlesOf(QRectF(10, 20, 200, 100));
        QCOMPARE(handles.size(), 8);
        QCOMPARE(handles.at(0).anchor, QPointF(110, 20));
        QCOMPARE(handles.at(0).edge, std::optional(geometry::kTopEdge));
        QCOMPARE(handles.at(2).anchor, QPointF(210, 70));
        QCOMPARE(handles.at(2).edge, std::optional(geometry::kRightEdge));
        QCOMPARE(handles.at(4).anchor, QPointF(10, 20));
        QCOMPARE(handles.at(4).cornerSigns, QPointF(-1, -1));
        QVERIFY(!handles.at(4).edge);
        QCOMPARE(handles.at(7).grabArea(), QRectF(190, 100, 40, 40));
        QCOMPARE(handles.at(7).dot(), QRectF(203, 113, 14, 14));
    }
};

QUORVEL_TEST_MAIN(TestReferenceBoardGeometry)
#include "tst_reference_board_geometry.moc"
