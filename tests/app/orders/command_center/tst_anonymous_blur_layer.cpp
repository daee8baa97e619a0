#include "app/orders/command_center/anonymous_blur_layer.h"
#include "tests/support/test_environment.h"

#include <QPainter>
#include <QScreen>

#include <memory>

using namespace quorvel::app;

namespace {

const QColor kBackground(40, 44, 48);

// Sharp vertical stripes, four pixels wide, in two colours.
void paintStripes(QPainter &painter, const QRect &area, const QColor &first, const QColor &second)
{
    for (int x = area.left(); x <= area.right(); x += 4)
        painter.fillRect(QRect(x, area.top(), 4, area.height()), (x / 4) % 2 ? second : first);
}

// A widget that paints stripes itself (and, as a window, has a dark background around them).
class StripedWidget : public QWidget {
public:
    using QWidget::QWidget;
    QColor first = Qt::white;
    QColor second = Qt::black;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintStripes(painter, rect(), first, second);
    }
};

struct Stats {
    qreal mean = 0;
    qreal variance = 0;
};

// Mean and variance of the grey level over the area.
Stats greyStats(const QImage &image, const QRect &area)
{
    qreal sum = 0, squares = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const qreal grey = qGray(image.pixel(x, y));
            sum += grey;
            squares += grey * grey;
            ++count;
        }
    }
    const qreal mean = sum / count;
    return {mean, squares / count - mean * mean};
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

enum class Pattern { PaintedByParent, WidgetBelow };

} // namespace

Q_DECLARE_METATYPE(Pattern)

class TestAnonymousBlurLayer : public QObject {
    Q_OBJECT

    // A 200 x 120 panel whose stripes are painted by the panel itself or by a child stacked below the layer.
    static std::unique_ptr<QWidget> stripedPanel(Pattern pattern, StripedWidget **stripes)
    {
        if (pattern == Pattern::PaintedByParent) {
            auto panel = std::make_unique<StripedWidget>();
            panel->resize(200, 120);
            *stripes = panel.get();
            return panel;
        }
        auto panel = std::make_unique<QWidget>();
        panel->resize(200, 120);
        panel->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kBackground);
        panel->setPalette(palette);
        *stripes = new StripedWidget(panel.get());
        (*stripes)->setGeometry(0, 0, 200, 120);
        return panel;
    }

    // The panel as the user sees it: painted through the backing store, or rendered with grab().
    static QImage picture(QWidget &panel, bool onScreen)
    {
        return onScreen ? panel.screen()->grabWindow(panel.winId()).toImage() : panel.grab().toImage();
    }

    static bool isRed(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 20 && qBlue(pixel) < 20; }

private slots:
    void blursAndShadesWhatLiesBehind_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("painted by the parent") << Pattern::PaintedByParent << false;
        QTest::newRow("widget below") << Pattern::WidgetBelow << false;
        QTest::newRow("widget below, on screen") << Pattern::WidgetBelow << true;
    }

    void blursAndShadesWhatLiesBehind()
    {
        QFETCH(Pattern, pattern);
        QFETCH(bool, onScreen);
        StripedWidget *stripes = nullptr;
        auto panel = stripedPanel(pattern, &stripes);
        const QRect middle(40, 30, 120, 60);
        const Stats sharp = greyStats(panel->grab().toImage(), middle);

        auto *layer = new AnonymousBlurLayer(false, panel.get());
        QCOMPARE(layer->geometry(), panel->rect());
        if (onScreen) {
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        }
        const Stats frosted = greyStats(picture(*panel, onScreen), middle);

        QVERIFY2(frosted.variance < sharp.variance / 100,
                 qPrintable(QStringLiteral("variance %1 -> %2").arg(sharp.variance).arg(frosted.variance)));
        // Black at 20 %: four fifths of the average brightness remain.
        QVERIFY2(qAbs(frosted.mean - 0.8 * sharp.mean) < 3,
                 qPrintable(QStringLiteral("mean %1 -> %2").arg(sharp.mean).arg(frosted.mean)));

        // What lies behind is taken again: when a small part of it changes, the whole glass follows.
        stripes->first = Qt::red;
        stripes->second = Qt::red;
        stripes->update(QRect(96, 56, 8, 8));
        QTRY_VERIFY(isRed(picture(*panel, onScreen).pixel(100, 60)));
        QTRY_VERIFY(isRed(picture(*panel, onScreen).pixel(40, 60)));
    }

    void coversTheWholeParentAsItResizes()
    {
        QWidget panel;
        panel.resize(100, 50);
        AnonymousBlurLayer layer(true, &panel);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(layer.geometry(), QRect(0, 0, 100, 50));
        panel.resize(300, 140);
        QCOMPARE(layer.geometry(), QRect(0, 0, 300, 140));
    }

    void settlesUnderAnOpaqueWidgetAbove()
    {
        StripedWidget *stripes = nullptr;
        auto panel = stripedPanel(Pattern::WidgetBelow, &stripes);
        auto *layer = new AnonymousBlurLayer(true, panel.get());
        auto *above = new QWidget(panel.get()); // opaque, so the glass is only ever painted around it
        above->setAutoFillBackground(true);
        above->setGeometry(150, 80, 40, 30);
        PaintCounter paints;
        layer->installEventFilter(&paints);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));

        paints.count = 0;
        stripes->update(QRect(10, 10, 8, 8));
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();

        // The part repainted, then the whole glass once; no endless repainting.
        QVERIFY2(paints.count >= 1 && paints.count <= 3, qPrintable(QString::number(paints.count)));
    }

    void clipsToRoundedOrSquareCorners_data()
    {
        QTest::addColumn<bool>("rounded");
        QTest::newRow("rounded") << true;
        QTest::newRow("square") << false;
    }

    void clipsToRoundedOrSquareCorners()
    {
        QFETCH(bool, rounded);
        StripedWidget *stripes = nullptr;
        auto panel = stripedPanel(Pattern::PaintedByParent, &stripes);
        const QImage sharp = panel->grab().toImage();
        AnonymousBlurLayer layer(rounded, panel.get());
        QCOMPARE(layer.rounded(), rounded);
        QCOMPARE(layer.cornerRadius(), rounded ? 8.0 : 0.0);

        const QImage image = panel->grab().toImage();

        // Outside a corner rounded by 8 pixels the stripes stay sharp; square corners are frosted to the edge.
        for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 119), QPoint(199, 119)})
            QCOMPARE(image.pixel(corner) == sharp.pixel(corner), rounded);
        // Inside the corner's arc it is frosted either way.
        QVERIFY(image.pixel(4, 4) != sharp.pixel(4, 4));
    }
};

QUORVEL_TEST_MAIN(TestAnonymousBlurLayer)
#include "tst_anonymous_blur_layer.moc"
