#include "app/ui/widgets/range_slider.h"

#include "app/ui/theme/app_colors.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSignalSpy>

using quorvel::app::AppColors;
using quorvel::app::RangeSlider;
using Handle = quorvel::app::RangeSlider::Handle;

Q_DECLARE_METATYPE(Handle)

using quorvel::tests::pngPath;

namespace {

constexpr QRgb kPrimary = 0xFF60827D;
constexpr qint64 kDay = 86'400'000;
// Midnight (UTC) of 16 May 2023, in milliseconds since the epoch.
constexpr qint64 kMay16 = 1'684'195'200'000;

// The mouse tests use a track of 200 px for the values 0 to 100, in steps of 10: 2 px a value, 20 px a step.
constexpr int kTrackWidth = 200;

int xFor(qreal value)
{
    return qRound(RangeSlider::kMargin + value * kTrackWidth / 100.0);
}

QPoint at(qreal value)
{
    return {xFor(value), RangeSlider::kBubbleRoom + RangeSlider::kRowHeight / 2};
}

// Whether any pixel of the band above the handles has the primary colour, where only the value bubble can draw.
bool bubbleDrawn(const QImage &image, const QRect &slider)
{
    const QColor primary = QColor::fromRgba(kPrimary);
    for (int y = slider.top(); y < slider.top() + RangeSlider::kBubbleRoom - 8; ++y)
        for (int x = slider.left(); x <= slider.right(); ++x)
            if (image.pixelColor(x, y) == primary)
                return true;
    return false;
}

} // namespace

class TestRangeSlider : public QObject {
    Q_OBJECT
    std::unique_ptr<quorvel::tests::ScopedPrimaryColor> m_theme;
    std::unique_ptr<RangeSlider> m_slider;

    // A shown slider over 0 to 100 in steps of 10, its values given.
    RangeSlider &shownSlider(qint64 lower, qint64 upper)
    {
        m_slider = std::make_unique<RangeSlider>();
        m_slider->resize(kTrackWidth + 2 * RangeSlider::kMargin, m_slider->sizeHint().height());
        m_slider->setRange(0, 100);
        m_slider->setStep(10);
        m_slider->setValues(lower, upper);
        m_slider->setValueFormatter([](qint64 value) { return QStringLiteral("v%1").arg(value); });
        m_slider->show();
        if (!QTest::qWaitForWindowExposed(m_slider.get()))
            qWarning("the slider was not exposed");
        return *m_slider;
    }

private slots:
    void initTestCase() { m_theme = std::make_unique<quorvel::tests::ScopedPrimaryColor>(kPrimary); }
    void cleanupTestCase() { m_theme.reset(); }
    void cleanup() { m_slider.reset(); }

    void snapping_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("on a step") << 0LL << 100LL << 10LL << 30LL << 30LL;
        QTest::newRow("below half a step rounds down") << 0LL << 100LL << 10LL << 34LL << 30LL;
        QTest::newRow("half a step rounds up") << 0LL << 100LL << 10LL << 35LL << 40LL;
        QTest::newRow("below the minimum") << 0LL << 100LL << 10LL << -5LL << 0LL;
        QTest::newRow("above the maximum") << 0LL << 100LL << 10LL << 150LL << 100LL;
        QTest::newRow("steps count from the minimum") << 5LL << 105LL << 10LL << 12LL << 15LL;
        QTest::newRow("a maximum off the steps can be chosen") << 0LL << 95LL << 10LL << 94LL << 95LL;
        QTest::newRow("nearer the last step than the maximum") << 0LL << 95LL << 10LL << 92LL << 90LL;
        QTest::newRow("step 1 keeps every value") << 0LL << 100LL << 1LL << 37LL << 37LL;
        QTest::newRow("a step of 0 counts as 1") << 0LL << 100LL << 0LL << 37LL << 37LL;
        const qint64 now = kMay16 + 1000 * kDay + 14 * 3'600'000 + 35 * 60'000;
        QTest::newRow("days: afternoon to the next midnight")
            << kMay16 << now << kDay << kMay16 + 3 * kDay + 13 * 3'600'000 << kMay16 + 4 * kDay;
        QTest::newRow("days: the evening to now") << kMay16 << now << kDay << now - 3'600'000 << now;
        QTest::newRow("days: the morning to the last midnight")
            << kMay16 << now << kDay << kMay16 + 1000 * kDay + 3'600'000 << kMay16 + 1000 * kDay;
        QTest::newRow("an empty range gives its minimum") << 50LL << 50LL << 1LL << 70LL << 50LL;
        QTest::newRow("a reversed range gives its minimum") << 50LL << 10LL << 1LL << 30LL << 50LL;
    }

    void snapping()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(qint64, step);
        QFETCH(qint64, value);
        QFETCH(qint64, expected);
        QCOMPARE(RangeSlider::snapped(value, minimum, maximum, step), expected);
        // The widget keeps its values the same way, whichever order they come in.
        RangeSlider slider;
        slider.setRange(minimum, maximum);
        slider.setStep(step);
        const qint64 top = std::max(minimum, maximum);
        slider.setValues(value, top);
        QCOMPARE(slider.lowerValue(), expected);
        QCOMPARE(slider.upperValue(), minimum < maximum ? maximum : minimum);
        slider.setValues(top, value);
        QCOMPARE(slider.lowerValue(), expected);
    }

    void positionRoundTrip_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("right");
        QTest::newRow("ten values over 200 px") << 0LL << 10LL << 14.0 << 214.0;
        QTest::newRow("a thousand days of milliseconds over 300 px") << kMay16 << kMay16 + 1000 * kDay << 14.0 << 314.0;
        QTest::newRow("negative values over 1 px") << -500LL << 500LL << 14.0 << 15.0;
    }

    void positionRoundTrip()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(qreal, left);
        QFETCH(qreal, right);
        QCOMPARE(RangeSlider::positionOf(minimum, minimum, maximum, left, right), left);
        QCOMPARE(RangeSlider::positionOf(maximum, minimum, maximum, left, right), right);
        QCOMPARE(RangeSlider::valueAt(left - 50, minimum, maximum, left, right), minimum);
        QCOMPARE(RangeSlider::valueAt(right + 50, minimum, maximum, left, right), maximum);
        const qint64 span = maximum - minimum;
        for (const qint64 value : {minimum, minimum + 1, minimum + span / 3, minimum + span / 2, maximum - 1, maximum})
            QCOMPARE(RangeSlider::valueAt(RangeSlider::positionOf(value, minimum, maximum, left, right), minimum,
                                          maximum, left, right),
                     value);
        // A pixel comes back to itself within half a value's width.
        const qreal halfValue = (right - left) / double(span) / 2 + 1e-9;
        for (qreal x = left; x <= right; x += 0.5) {
            const qint64 value = RangeSlider::valueAt(x, minimum, maximum, left, right);
            QVERIFY2(std::abs(RangeSlider::positionOf(value, minimum, maximum, left, right) - x) <= halfValue,
                     qPrintable(QString::number(x)));
        }
    }

    void nearerHandle_data()
    {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("lowerX");
        QTest::addColumn<qreal>("upperX");
        QTest::addColumn<Handle>("expected");
        QTest::newRow("nearer the lower") << 45.0 << 20.0 << 80.0 << Handle::Lower;
        QTest::newRow("nearer the upper") << 55.0 << 20.0 << 80.0 << Handle::Upper;
        QTest::newRow("halfway") << 50.0 << 20.0 << 80.0 << Handle::Lower;
        QTest::newRow("together, left of them") << 10.0 << 50.0 << 50.0 << Handle::Lower;
        QTest::newRow("together, right of them") << 90.0 << 50.0 << 50.0 << Handle::Upper;
    }

    void nearerHandle()
    {
        QFETCH(qreal, x);
        QFETCH(qreal, lowerX);
        QFETCH(qreal, upperX);
        QFETCH(Handle, expected);
        QCOMPARE(RangeSlider::nearerHandle(x, lowerX, upperX), expected);
    }

    void drag_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<qreal>("press");
        QTest::addColumn<QList<qreal>>("moves");
        QTest::addColumn<qint64>("expectedLower");
        QTest::addColumn<qint64>("expectedUpper");
        QTest::newRow("the lower handle to the right") << 30LL << 70LL << 30.0 << QList<qreal>{41, 52} << 50LL << 70LL;
        QTest::newRow("the upper handle to the left") << 30LL << 70LL << 70.0 << QList<qreal>{60, 44} << 30LL << 40LL;
        // Grabbed 3 px right of its centre, a handle keeps that distance to the mouse.
        QTest::newRow("grabbed off its centre") << 30LL << 70LL << 71.5 << QList<qreal>{68, 65} << 30LL << 60LL;
        QTest::newRow("a press on the track takes the nearer handle there")
            << 30LL << 70LL << 58.0 << QList<qreal>{} << 30LL << 60LL;
        QTest::newRow("a press left of both takes the lower") << 30LL << 70LL << 4.0 << QList<qreal>{} << 0LL << 70LL;
        QTest::newRow("the lower stops at the upper")
            << 30LL << 70LL << 30.0 << QList<qreal>{60, 90, 100} << 70LL << 70LL;
        QTest::newRow("the upper stops at the lower") << 30LL << 70LL << 70.0 << QList<qreal>{20, 0} << 30LL << 30LL;
        QTest::newRow("together, a move right takes the upper")
            << 50LL << 50LL << 50.0 << QList<qreal>{52, 71} << 50LL << 70LL;
        QTest::newRow("together, a move left takes the lower")
            << 50LL << 50LL << 50.0 << QList<qreal>{48, 20} << 20LL << 50LL;
    }

    void drag()
    {
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(qreal, press);
        QFETCH(QList<qreal>, moves);
        QFETCH(qint64, expectedLower);
        QFETCH(qint64, expectedUpper);
        RangeSlider &slider = shownSlider(lower, upper);
        QSignalSpy changed(&slider, &RangeSlider::valuesChanged);
        QSignalSpy released(&slider, &RangeSlider::released);

        QTest::mousePress(&slider, Qt::LeftButton, {}, at(press));
        for (const qreal value : moves) {
            QTest::mouseMove(&slider, at(value));
            QVERIFY(slider.lowerValue() <= slider.upperValue());
        }
        const Handle moved = slider.lowerValue() != lower ? Handle::Lower : Handle::Upper;
        QCOMPARE(slider.bubbleText(),
                 QStringLiteral("v%1").arg(moved == Handle::Lower ? expectedLower : expectedUpper));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last(), QVariantList({expectedLower, expectedUpper}));
        QVERIFY(released.isEmpty());
        const qsizetype changes = changed.size();

        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(moves.isEmpty() ? press : moves.last()));
        QCOMPARE(released.size(), 1);
        QCOMPARE(released.first(), QVariantList({expectedLower, expectedUpper}));
        QCOMPARE(changed.size(), changes);
        QCOMPARE(slider.lowerValue(), expectedLower);
        QCOMPARE(slider.upperValue(), expectedUpper);
        QCOMPARE(slider.focusedHandle(), moved);
        QVERIFY(slider.bubbleText().isEmpty());
    }

    void keyboardStep_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<Handle>("used");
        QTest::addColumn<int>("key");
        QTest::addColumn<qint64>("expectedLower");
        QTest::addColumn<qint64>("expectedUpper");
        // The range is 0 to 95: its maximum lies half a step past the last whole step.
        QTest::newRow("Right moves the lower at first")
            << 30LL << 70LL << Handle::Lower << int(Qt::Key_Right) << 40LL << 70LL;
        QTest::newRow("Left moves the upper once used")
            << 30LL << 70LL << Handle::Upper << int(Qt::Key_Left) << 30LL << 60LL;
        QTest::newRow("Right reaches the maximum")
            << 30LL << 90LL << Handle::Upper << int(Qt::Key_Right) << 30LL << 95LL;
        QTest::newRow("Left from the maximum goes to the last step")
            << 30LL << 95LL << Handle::Upper << int(Qt::Key_Left) << 30LL << 90LL;
        QTest::newRow("the lower meets the upper")
            << 60LL << 70LL << Handle::Lower << int(Qt::Key_Right) << 70LL << 70LL;
        QTest::newRow("together, Right takes the upper")
            << 70LL << 70LL << Handle::Lower << int(Qt::Key_Right) << 70LL << 80LL;
        QTest::newRow("together, Left takes the lower")
            << 70LL << 70LL << Handle::Upper << int(Qt::Key_Left) << 60LL << 70LL;
        QTest::newRow("nothing below the minimum") << 0LL << 70LL << Handle::Lower << int(Qt::Key_Left) << 0LL << 70LL;
    }

    void keyboardStep()
    {
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(Handle, used);
        QFETCH(int, key);
        QFETCH(qint64, expectedLower);
        QFETCH(qint64, expectedUpper);
        RangeSlider &slider = shownSlider(0, 100);
        slider.setRange(0, 95);
        if (used == Handle::Upper)
            QTest::mouseClick(&slider, Qt::LeftButton, {}, at(100));
        QCOMPARE(slider.focusedHandle(), used);
        slider.setValues(lower, upper);
        QSignalSpy changed(&slider, &RangeSlider::valuesChanged);
        QSignalSpy released(&slider, &RangeSlider::released);

        QTest::keyClick(&slider, Qt::Key(key));
        QCOMPARE(slider.lowerValue(), expectedLower);
        QCOMPARE(slider.upperValue(), expectedUpper);
        const bool moved = expectedLower != lower || expectedUpper != upper;
        QCOMPARE(changed.size(), moved ? 1 : 0);
        QCOMPARE(released.size(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(released.first(), QVariantList({expectedLower, expectedUpper}));
    }

    void emptyRange_ignoresInput_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::newRow("maximum at the minimum") << 50LL << 50LL;
        QTest::newRow("maximum below the minimum") << 50LL << 10LL;
    }

    void emptyRange_ignoresInput()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        RangeSlider &slider = shownSlider(20, 80);
        slider.setRange(minimum, maximum);
        QCOMPARE(slider.lowerValue(), minimum);
        QCOMPARE(slider.upperValue(), minimum);
        QSignalSpy changed(&slider, &RangeSlider::valuesChanged);
        QSignalSpy released(&slider, &RangeSlider::released);
        QTest::mousePress(&slider, Qt::LeftButton, {}, at(10));
        QTest::mouseMove(&slider, at(90));
        QVERIFY(slider.bubbleText().isEmpty());
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(90));
        QTest::keyClick(&slider, Qt::Key_Right);
        QTest::keyClick(&slider, Qt::Key_Left);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(released.size(), 0);
        QCOMPARE(slider.lowerValue(), minimum);
        QCOMPARE(slider.upperValue(), minimum);
    }

    // Drawn over a dark card and over a page of a bottom sheet: at rest, with the bubble while the upper handle is
    // dragged, and at rest again after the release.
    void render_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("dark") << AppColors::dialogBackground();
        QTest::newRow("sheet") << AppColors::sheetBackground();
    }

    void render()
    {
        QFETCH(QColor, background);
        QWidget page;
        page.resize(360, 90);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, background);
        page.setPalette(palette);
        page.setAutoFillBackground(true);
        auto *slider = new RangeSlider(&page);
        slider->setGeometry(20, 18, 320, slider->sizeHint().height());
        const qint64 now = kMay16 + 1000 * kDay + 14 * 3'600'000;
        slider->setRange(kMay16, now);
        slider->setStep(kDay);
        slider->setValues(kMay16 + 120 * kDay, now);
        const auto date = [](qint64 value) {
            return QDateTime::fromMSecsSinceEpoch(value, Qt::UTC).date().toString(QStringLiteral("d MMM yyyy"));
        };
        slider->setValueFormatter(date);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());

        QImage idle = page.grab().toImage();
        QVERIFY(idle.save(pngPath(QStringLiteral("range_slider_%1.png").arg(tag))));
        QVERIFY(!bubbleDrawn(idle, slider->geometry()));

        const QPoint upper(slider->width() - RangeSlider::kMargin,
                           RangeSlider::kBubbleRoom + RangeSlider::kRowHeight / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, upper);
        QTest::mouseMove(slider, upper - QPoint(60, 0));
        QCOMPARE(slider->bubbleText(), date(slider->upperValue()));
        QImage dragged = page.grab().toImage();
        QVERIFY(dragged.save(pngPath(QStringLiteral("range_slider_%1_dragged.png").arg(tag))));
        QVERIFY(bubbleDrawn(dragged, slider->geometry()));

        QTest::mouseRelease(slider, Qt::LeftButton, {}, upper - QPoint(60, 0));
        QVERIFY(!bubbleDrawn(page.grab().toImage(), slider->geometry()));
    }
};

QUORVEL_TEST_MAIN(TestRangeSlider)
#include "tst_range_slider.moc"
