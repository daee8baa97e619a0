#include "app/l10n/s.h"
#include "app/time/timer_bar/timer_bar_rules.h"
#include "app/ui/theme/app_colors.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

// Which application counts as work, and how the time text looks.
class TestTimerBarRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }

    void isTrackedApp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tracked");
        QTest::addColumn<bool>("expected");
        const QStringList photoshop{QStringLiteral("photoshop")};
        QTest::newRow("fragment in a longer name") << "Adobe Photoshop 2024" << photoshop << true;
        QTest::newRow("other application") << "Firefox" << photoshop << false;
        QTest::newRow("our own window, nothing tracked") << "Quorvel" << QStringList() << true;
        QTest::newRow("our own program by file name") << "quorvel" << photoshop << true;
        QTest::newRow("entry trimmed and lower-cased")
            << "Adobe Photoshop 2024" << QStringList{"  PHOTOSHOP\t"} << true;
        QTest::newRow("empty entries skipped") << "Firefox" << QStringList{"", "   "} << false;
        QTest::newRow("a later entry") << "Figma" << QStringList{"photoshop", "figma"} << true;
        QTest::newRow("Unknown with nothing fitting") << "Unknown" << photoshop << false;
        QTest::newRow("Unknown with an entry inside it") << "Unknown" << QStringList{"know"} << true;
        QTest::newRow("entry longer than the name") << "Photo" << photoshop << false;
        QTest::newRow("empty name") << "" << photoshop << false;
    }
    void isTrackedApp()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, tracked);
        QFETCH(bool, expected);
        QCOMPARE(timer_bar_rules::isTrackedApp(name, tracked), expected);
    }

    void timeTextColor_data()
    {
        QTest::addColumn<bool>("pomodoro");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("blinkOn");
        QTest::addColumn<QColor>("expected");
        const int work = int(PomodoroState::Work);
        QTest::newRow("plain") << false << int(PomodoroState::Stopped) << false << QColor(Qt::white);
        QTest::newRow("red half of the blink")
            << false << int(PomodoroState::Stopped) << true << QColor::fromRgba(0xFFF44336);
        QTest::newRow("pomodoro work") << true << work << false << QColor::fromRgba(0xFF888E1D);
        QTest::newRow("pomodoro work ignores the blink") << true << work << true << QColor::fromRgba(0xFF888E1D);
        // A break is in the primary colour, in the tone of it that reads on the bar (no colour here: that tone).
        QTest::newRow("short break") << true << int(PomodoroState::ShortBreak) << false << QColor();
        QTest::newRow("long break") << true << int(PomodoroState::LongBreak) << true << QColor();
    }
    void timeTextColor()
    {
        QFETCH(bool, pomodoro);
        QFETCH(int, phase);
        QFETCH(bool, blinkOn);
        QFETCH(QColor, expected);
        const tests::ScopedPrimaryColor primary(0xFF112233);
        const QColor shown = timer_bar_rules::timeTextColor(pomodoro, PomodoroState(phase), blinkOn);
        if (expected.isValid()) {
            QCOMPARE(shown, expected);
            return;
        }
        // The dark primary lifted until its thin digits read on the bar, its hue kept.
        QCOMPARE(shown, AppColors::primaryTextOn(AppColors::screenGradientTop()));
        QVERIFY(AppColors::contrastRatio(shown, AppColors::screenGradientTop()) >= AppColors::kTextContrast);
        QVERIFY2(qAbs(shown.hslHue() - QColor::fromRgba(0xFF112233).hslHue()) <= 3, qPrintable(shown.name()));
    }

    void timeTooltip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("pomodoro");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("timer") << "en" << false << int(PomodoroState::Stopped) << 0 << "Timer";
        QTest::newRow("first work period") << "en" << true << int(PomodoroState::Work) << 0 << "Pomodoro session: 1";
        QTest::newRow("third work period") << "en" << true << int(PomodoroState::Work) << 2 << "Pomodoro session: 3";
        QTest::newRow("break") << "en" << true << int(PomodoroState::LongBreak) << 4 << "Break time :)";
        QTest::newRow("Polish timer") << "pl" << false << int(PomodoroState::Stopped) << 0 << "Czasomierz";
        QTest::newRow("Polish work period") << "pl" << true << int(PomodoroState::Work) << 1 << "Sesja Pomodoro: 2";
    }
    void timeTooltip()
    {
        QFETCH(QString, language);
        QFETCH(bool, pomodoro);
        QFETCH(int, phase);
        QFETCH(int, count);
        QFETCH(QString, expected);
        S::load(language);
        QCOMPARE(timer_bar_rules::timeTooltip(pomodoro, PomodoroState(phase), count, S::current()), expected);
        S::load(QStringLiteral("en"));
    }
};

QUORVEL_TEST_MAIN(TestTimerBarRules)
#include "tst_timer_bar_rules.moc"
