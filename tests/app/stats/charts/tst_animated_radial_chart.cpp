#include "app/stats/charts/animated_radial_chart.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

const QColor kProgress = QColor::fromRgba(0xFF60827D);

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool anythingRuns(const QWidget &gauge)
{
    for (const QAbstractAnimation *animation : gauge.findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            return true;
    for (const QTimer *timer : gauge.findChildren<QTimer *>())
        if (timer->isActive())
            return true;
    return false;
}

// Runs every animation of the gauge to its end at once.
void finishAnimations(QWidget &gauge)
{
    for (QVariantAnimation *animation : gauge.findChildren<QVariantAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
}

std::unique_ptr<AnimatedRadialChart> stillGauge(double value, bool badges)
{
    auto gauge =
        std::make_unique<AnimatedRadialChart>(value, kProgress, AnimatedRadialChart::darkColorFor(kProgress), badges);
    finishAnimations(*gauge);
    return gauge;
}

} // namespace

class TestAnimatedRadialChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void shouldTriggerAchievement_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("triggers");
        QTest::newRow("past 50") << 45.0 << 52.0 << true;
        QTest::newRow("past 50 and out of its window") << 45.0 << 62.0 << true;
        QTest::newRow("onto 100") << 95.0 << 100.0 << true;
        QTest::newRow("onto 25 exactly") << 0.0 << 25.0 << true;
        QTest::newRow("past every threshold") << 0.0 << 140.0 << true;
        QTest::newRow("a fall") << 60.0 << 40.0 << false;
        QTest::newRow("within one band") << 51.0 << 58.0 << false;
        QTest::newRow("from a threshold up") << 75.0 << 80.0 << false;
        QTest::newRow("above 100") << 100.0 << 150.0 << false;
    }
    void shouldTriggerAchievement()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, triggers);
        QCOMPARE(AnimatedRadialChart::shouldTriggerAchievement(from, to), triggers);
    }

    void darkColor_data()
    {
        QTest::addColumn<QColor>("progress");
        QTest::addColumn<QColor>("dark");
        QTest::newRow("white keeps no hue") << QColor(Qt::white) << QColor::fromHslF(0.0f, 0.0f, 0.7f);
        QTest::newRow("black stays black") << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("hue, saturation and alpha kept")
            << QColor::fromHslF(0.5f, 0.6f, 0.5f, 0.8f) << QColor::fromHslF(0.5f, 0.6f, 0.35f, 0.8f);
    }
    void darkColor()
    {
        QFETCH(QColor, progress);
        QFETCH(QColor, dark);
        const QColor made = AnimatedRadialChart::darkColorFor(progress);
        QVERIFY2(std::abs(made.red() - dark.red()) <= 1 && std::abs(made.green() - dark.green()) <= 1 &&
                     std::abs(made.blue() - dark.blue()) <= 1 && std::abs(made.alpha() - dark.alpha()) <= 1,
                 qPrintable(made.name(QColor::HexArgb) + QStringLiteral(" instead of ") + dark.name(QColor::HexArgb)));
    }

    // A new gauge fills from 0 over 1.5 s, and then nothing runs.
    void fillsThenSleeps()
    {
        AnimatedRadialChart gauge(57.0, kProgress, AnimatedRadialChart::darkColorFor(kProgress), true);
        QCOMPARE(gauge.size(),
                 QSize(110 + 2 * AnimatedRadialChart::kOverflow, 110 + 2 * AnimatedRadialChart::kOverflow));
        QVERIFY(anythingRuns(gauge));
        QTest::qWait(100);
        const double early = gauge.currentPainter().fillProgress();
        QVERIFY2(early > 0.0 && early < 1.0, qPrintable(QString::number(early)));
        QTRY_VERIFY_WITH_TIMEOUT(!anythingRuns(gauge), 3000);
        QCOMPARE(gauge.currentPainter().fillProgress(), 1.0);
        QCOMPARE(gauge.currentPainter().achievementValue(), 0.0);
    }

    // A new value fills the arc again from 0; with badges on, one that rises past a threshold plays the achievement
    // for 2 s and keeps its last frame 0.5 s longer.
    void newValue_data()
    {
        QTest::addColumn<bool>("badges");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("plays");
        QTest::newRow("45 to 52") << true << 45.0 << 52.0 << true;
        QTest::newRow("45 to 62") << true << 45.0 << 62.0 << true;
        QTest::newRow("95 to 100") << true << 95.0 << 100.0 << true;
        QTest::newRow("60 to 40") << true << 60.0 << 40.0 << false;
        QTest::newRow("51 to 58") << true << 51.0 << 58.0 << false;
        QTest::newRow("45 to 52 without badges") << false << 45.0 << 52.0 << false;
    }
    void newValue()
    {
        QFETCH(bool, badges);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, plays);
        const auto gauge = stillGauge(from, badges);
        QVERIFY(!anythingRuns(*gauge));

        gauge->setValue(to);
        QCOMPARE(gauge->value(), to);
        QCOMPARE(gauge->currentPainter().fillProgress(), 0.0);
        QCOMPARE(gauge->isShowingAchievement(), plays);
        QTest::qWait(50);
        QCOMPARE(gauge->currentPainter().achievementValue() > 0.0, plays);

        finishAnimations(*gauge);
        QCOMPARE(gauge->currentPainter().fillProgress(), 1.0);
        QCOMPARE(gauge->isShowingAchievement(), plays); // the last frame stays a moment
        QTRY_VERIFY_WITH_TIMEOUT(!anythingRuns(*gauge), 2000);
        QVERIFY(!gauge->isShowingAchievement());
        QCOMPARE(gauge->currentPainter().achievementValue(), 0.0);
    }

    void sameValueRestartsNothing()
    {
        const auto gauge = stillGauge(52.0, true);
        gauge->setValue(52.0);
        QVERIFY(!anythingRuns(*gauge));
        QCOMPARE(gauge->currentPainter().fillProgress(), 1.0);
    }

    void badgesOffStopTheAchievementAtOnce()
    {
        const auto gauge = stillGauge(45.0, true);
        gauge->setValue(52.0);
        QTRY_VERIFY(gauge->currentPainter().achievementValue() > 0.0);

        gauge->setBadges(false);
        QVERIFY(!gauge->isShowingAchievement());
        QCOMPARE(gauge->currentPainter().achievementValue(), 0.0);
        QVERIFY(!gauge->currentPainter().badges());
        finishAnimations(*gauge);
        QVERIFY(!anythingRuns(*gauge));

        // Badges on again bring back the badges, not the achievement.
        gauge->setBadges(true);
        QVERIFY(gauge->currentPainter().badges());
        QVERIFY(!gauge->isShowingAchievement());
    }

    // A still gauge paints only when something it draws changes.
    void paintsOnlyOnChange()
    {
        QWidget window;
        window.resize(300, 300);
        auto *gauge =
            new AnimatedRadialChart(57.0, kProgress, AnimatedRadialChart::darkColorFor(kProgress), true, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        finishAnimations(*gauge);
        QTest::qWait(50);
        PaintCounter counter;
        gauge->installEventFilter(&counter);

        gauge->setValue(57.0);
        gauge->setBadges(true);
        gauge->setColors(kProgress, AnimatedRadialChart::darkColorFor(kProgress));
        QTest::qWait(100);
        QCOMPARE(counter.paints, 0);

        gauge->setColors(QColor(Qt::red), QColor(Qt::darkRed));
        QTRY_COMPARE(counter.paints, 1);
        QTest::qWait(100);
        QCOMPARE(counter.paints, 1);
        QVERIFY(!anythingRuns(*gauge));
    }
};

QUORVEL_TEST_MAIN(TestAnimatedRadialChart)
#include "tst_animated_radial_chart.moc"
