#include "app/orders/bottom_bar/orders_bottom_bar.h"
#include "app/shell/main_screen/adaptive_logo.h"
#include "app/shell/navigation/nav_bar_button.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/theme_notifier.h"
#include "app/ui/widgets/range_slider.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QEnterEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

#include <functional>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// A ground of one opaque colour, as the screens paint theirs, that what is measured lies on.
class Ground : public QWidget {
public:
    explicit Ground(const QColor &color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Puts what is measured on the ground and answers the part of the ground (in its coordinates) to measure.
using Place = std::function<QRect(Ground &ground, ThemeNotifier &theme)>;

QRect placeOf(const QWidget *part, const QWidget *ground)
{
    return QRect(part->mapTo(ground, QPoint()), part->size());
}

} // namespace

Q_DECLARE_METATYPE(Place)

// What the dark surfaces draw in the primary colour, measured as drawn with a light, a middle and a dark primary:
// icons and the logo reach 3 to 1 against the ground under them, texts 4.5 to 1.
class TestPrimaryColourSurfaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void cleanup() { AppColors::setThemeLookup({}); }

    void drawnInThePrimaryColour_reads_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QColor>("groundColor");
        QTest::addColumn<Place>("place");
        QTest::addColumn<double>("minimum");

        const Place navigationIcon = [](Ground &ground, ThemeNotifier &) {
            auto *button = new NavBarButton(AppIcon::Person, &ground);
            button->move(10, 10);
            button->show();
            return placeOf(button, &ground);
        };
        const Place hoveredNavigationIcon = [](Ground &ground, ThemeNotifier &) {
            auto *button = new NavBarButton(AppIcon::Build, &ground);
            button->move(10, 10);
            button->show();
            QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
            QCoreApplication::sendEvent(button, &enter);
            return placeOf(button, &ground);
        };
        const Place logo = [](Ground &ground, ThemeNotifier &theme) {
            auto *logo = new AdaptiveLogo(theme, 71, 23, &ground);
            logo->move(10, 10);
            logo->show();
            return placeOf(logo, &ground);
        };
        // The orders bar, opened: its "PDF" and the icon of the round button beside it.
        const auto ordersBar = [](const char *part) {
            return Place([part](Ground &ground, ThemeNotifier &) {
                auto *bar = new OrdersBottomBar(&ground);
                bar->setGeometry(ground.rect());
                bar->setWindowHeight(600);
                bar->setAvailableWidth(ground.width());
                bar->setSummary(1250, 4, QStringLiteral("01.03–31.03"));
                bar->show();
                QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("bottomBarHandle")), Qt::LeftButton);
                auto *slide = bar->findChild<QVariantAnimation *>();
                if (!QTest::qWaitFor([&] { return slide->state() == QAbstractAnimation::Stopped; }))
                    qWarning("the orders bar did not open");
                QWidget *shown = bar->findChild<QToolButton *>(QString::fromLatin1(part));
                return placeOf(shown, &ground);
            });
        };

        const struct {
            const char *name;
            QColor ground;
            Place place;
            double minimum;
        } surfaces[] = {
            {"navigation bar icon", AppColors::screenBackground(), navigationIcon, 3.0},
            {"navigation bar icon, hovered", AppColors::screenBackground(), hoveredNavigationIcon, 3.0},
            {"header logo", AppColors::screenGradientTop(), logo, 3.0},
            {"orders bar PDF", AppColors::screenBackground(), ordersBar("bottomBarPdf"), 4.5},
            {"orders bar lock", AppColors::screenBackground(), ordersBar("bottomBarManage"), 3.0},
        };
        for (const auto &primary : tests::kTestedPrimaries)
            for (const auto &surface : surfaces)
                QTest::addRow("%s, %s", surface.name, primary.name)
                    << primary.color << surface.ground << surface.place << surface.minimum;
    }
    void drawnInThePrimaryColour_reads()
    {
        QFETCH(QRgb, primary);
        QFETCH(QColor, groundColor);
        QFETCH(Place, place);
        QFETCH(double, minimum);
        ThemeNotifier theme;
        theme.setPrimaryColor(QColor::fromRgba(primary));
        AppColors::setThemeLookup([&theme] { return &theme; });

        // On a screen in the program's window, under everything the program installs.
        const auto window = tests::programWindow({428, 120});
        auto *screen = new Ground(groundColor);
        tests::placeInRoot(window.get(), screen);
        Ground &ground = *screen;
        const QRect area = place(ground, theme);
        QVERIFY(!area.isEmpty());
        const QImage image = ground.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        // The ground under the part: its own fill where it paints one (the bar's pill), else the screen's.
        const QColor under = tests::dominantColor(image);
        const double contrast = tests::drawnContrast(image, under);
        QVERIFY(tests::savePngIfAsked(
            &ground, QStringLiteral("primary_%1.png")
                         .arg(QString::fromLatin1(QTest::currentDataTag())
                                  .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_")))));
        QVERIFY2(contrast >= minimum,
                 qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(under.name())));
    }

    // The switch when on and the slider's chosen range stand out from the ground they are told they lie on, 3 to 1,
    // whatever the primary colour: the light one on the white sheets, the dark one on the dark cards.
    void switchAndSlider_standOutFromTheirGround_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QColor>("groundColor");
        const struct {
            const char *name;
            QColor color;
        } grounds[] = {{"white sheet", AppColors::sheetBackground()},
                       {"settings card", AppColors::settingsCardGround()},
                       {"main screen", AppColors::screenBackground()}};
        for (const char *control : {"switch", "slider"})
            for (const auto &primary : tests::kTestedPrimaries)
                for (const auto &ground : grounds)
                    QTest::addRow("%s on the %s, %s", control, ground.name, primary.name)
                        << QString::fromLatin1(control) << primary.color << ground.color;
    }
    void switchAndSlider_standOutFromTheirGround()
    {
        QFETCH(QString, control);
        QFETCH(QRgb, primary);
        QFETCH(QColor, groundColor);
        ThemeNotifier theme;
        theme.setPrimaryColor(QColor::fromRgba(primary));
        AppColors::setThemeLookup([&theme] { return &theme; });

        Ground ground(groundColor);
        ground.resize(320, 80);
        QWidget *drawn = nullptr;
        int column = 0;
        if (control == u"switch") {
            auto *toggle = new ToggleSwitch(1.0, &ground);
            toggle->setGround(groundColor);
            toggle->setChecked(true);
            toggle->resize(toggle->sizeHint());
            drawn = toggle;
            column = toggle->width() / 4; // the track, away from the thumb on the right
        } else {
            auto *slider = new RangeSlider(&ground);
            slider->setGround(groundColor);
            slider->setRange(0, 100);
            slider->setValues(20, 80);
            slider->setGeometry(10, 10, 300, 60);
            drawn = slider;
            column = slider->width() / 2; // the chosen range, between the handles
        }
        drawn->move(10, 10);
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));
        const QImage image =
            drawn->grab(QRect(column, 0, 1, drawn->height())).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(tests::savePngIfAsked(
            &ground, QStringLiteral("primary_%1.png")
                         .arg(QString::fromLatin1(QTest::currentDataTag())
                                  .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_")))));
        const double contrast = tests::drawnContrast(image, groundColor);
        QVERIFY2(contrast >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(groundColor.name())));
    }
};

QUORVEL_TEST_MAIN(TestPrimaryColourSurfaces)
#include "tst_primary_colour_surfaces.moc"
