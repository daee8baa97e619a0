#include "app/ui/theme/app_icons.h"
#include "tests/support/test_environment.h"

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
        for (int icon = int(AppIcon::Add); icon <= int(AppIcon::StickyNote); ++icon)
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
};

QUORVEL_TEST_MAIN(TestAppIcons)
#include "tst_app_icons.moc"
