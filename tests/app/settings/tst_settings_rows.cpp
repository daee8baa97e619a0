#include "app/settings/settings_rows.h"
#include "app/ui/theme/app_colors.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QStyleOptionButton>

using quorvel::app::AppColors;

class TestSettingsRows : public QObject {
    Q_OBJECT

private slots:
    void tickedBox_showsItsTick_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::newRow("dark primary: white tick") << QRgb(0xFF123456);
        QTest::newRow("the default primary: near-black tick") << QRgb(0xFF60827D);
        QTest::newRow("light primary: near-black tick") << QRgb(0xFF9ED50C);
    }

    // A ticked box is the primary colour with a tick in the colour that reads on it; an unticked one has no tick.
    void tickedBox_showsItsTick()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor theme(primary);
        const std::unique_ptr<QWidget> window = quorvel::tests::programWindow();
        window->setStyleSheet(QStringLiteral("background: #35393F;"));
        QCheckBox *box = quorvel::app::settings_rows::checkBox(QStringLiteral("Remember"), QString(),
                                                                QStringLiteral("box"), window.get(), nullptr);
        box->parentWidget()->setGeometry(10, 10, 300, 40);
        box->parentWidget()->show();
        const QColor tick = AppColors::textOn(QColor::fromRgba(primary));
        const auto tickPixels = [&] {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            // Inside the box's 2 px rim.
            const QImage picture = box->grab(indicator.adjusted(4, 4, -4, -4)).toImage();
            int count = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    count += AppColors::contrastRatio(picture.pixelColor(x, y), tick) < 1.3 ? 1 : 0;
            }
            return count;
        };
        QCOMPARE(tickPixels(), 0);
        box->setChecked(true);
        QVERIFY2(tickPixels() >= 8, qPrintable(QString::number(tickPixels())));
    }
};

QUORVEL_TEST_MAIN(TestSettingsRows)
#include "tst_settings_rows.moc"
