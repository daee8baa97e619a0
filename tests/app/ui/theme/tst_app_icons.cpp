#include "app/ui/theme/app_icons.h"
#include "tests/support/test_environment.h"

#include <QPainter>
#include <QTest>
#include <QTextLayout>

using namespace quorvel::app;

// Every icon is one glyph of the icon font, so a missing ligature shows as spelled-out text here.
class TestAppIcons : public QObject {
    Q_OBJECT

private slots:
    void everyIconIsOneGlyph_data()
    {
        QTest::addColumn<int>("icon");
        for (int icon = int(AppIcon::Add); icon <= int(AppIcon::Assignment); ++icon)
            QTest::newRow(qPrintable(AppIcons::ligature(AppIcon(icon)))) << icon;
    }
    void everyIconIsOneGlyph()
    {
        QFETCH(int, icon);
        QVERIFY(AppIcons::available());
        QTextLayout layout(AppIcons::ligature(AppIcon(icon)), AppIcons::font(24));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
        QCOMPARE(glyphs, 1);
        const QImage image = AppIcons::pixmap(AppIcon(icon), Qt::black, 24).toImage();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(inked);
    }

    // An icon asked for again with the same colour, size and pixel ratio shares the pixels drawn the first time; any
    // other asks for pixels of its own, and a copy painted on keeps the shared pixels as they were.
    void sameIcon_sharesItsPixels_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("shared");
        QTest::newRow("same") << int(AppIcon::Lock) << QColor(Qt::red) << 22 << 1.0 << true;
        QTest::newRow("same colour written otherwise") << int(AppIcon::Lock) << QColor(0xFF, 0, 0) << 22 << 1.0 << true;
        QTest::newRow("other icon") << int(AppIcon::LockOpen) << QColor(Qt::red) << 22 << 1.0 << false;
        QTest::newRow("other colour") << int(AppIcon::Lock) << QColor(Qt::blue) << 22 << 1.0 << false;
        QTest::newRow("other alpha") << int(AppIcon::Lock) << QColor(255, 0, 0, 128) << 22 << 1.0 << false;
        QTest::newRow("other size") << int(AppIcon::Lock) << QColor(Qt::red) << 16 << 1.0 << false;
        QTest::newRow("other ratio") << int(AppIcon::Lock) << QColor(Qt::red) << 22 << 2.0 << false;
    }
    void sameIcon_sharesItsPixels()
    {
        QFETCH(int, icon);
        QFETCH(QColor, color);
        QFETCH(int, size);
        QFETCH(double, ratio);
        QFETCH(bool, shared);
        const QPixmap first = AppIcons::pixmap(AppIcon::Lock, Qt::red, 22, 1.0);
        const QImage drawn = first.toImage();
        QPixmap again = AppIcons::pixmap(AppIcon(icon), color, size, ratio);
        QCOMPARE(again.cacheKey() == first.cacheKey(), shared);
        QCOMPARE(again.devicePixelRatio(), ratio);
        QCOMPARE(again.size(), QSize(size, size) * ratio);
        QPainter painter(&again);
        painter.fillRect(again.rect(), Qt::green);
        painter.end();
        QCOMPARE(first.toImage(), drawn);
        QCOMPARE(AppIcons::pixmap(AppIcon::Lock, Qt::red, 22, 1.0).toImage(), drawn);
    }
};

QUORVEL_TEST_MAIN(TestAppIcons)
#include "tst_app_icons.moc"
