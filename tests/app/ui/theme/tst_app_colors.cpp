#include "app/settings/appearance/color_choice_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_style_sheets.h"
#include "tests/support/test_environment.h"

#include <QRegularExpression>

using quorvel::app::AppColors;
using quorvel::app::AppStyleSheets;
using quorvel::app::ColorChoiceDialog;

namespace {

// The value of a property in the first rule of a style sheet whose selector starts with `selector`.
QColor ruleColor(const QString &sheet, const QString &selector, const QString &property)
{
    const QRegularExpression rule(QRegularExpression::escape(selector) + QStringLiteral("[^{]*\\{([^}]*)\\}"));
    const QString body = rule.match(sheet).captured(1);
    const QRegularExpression value(QStringLiteral("(?:^|[;\\s])") + QRegularExpression::escape(property) +
                                   QStringLiteral(":\\s*([^;]+);"));
    return QColor(value.match(body).captured(1).trimmed());
}

} // namespace

class TestAppColors : public QObject {
    Q_OBJECT

private slots:
    void textOnPrimary_reads_data()
    {
        QTest::addColumn<QColor>("primary");
        for (const ColorChoiceDialog::Preset &preset : ColorChoiceDialog::presets())
            QTest::newRow(qPrintable(preset.label)) << preset.color;
        // Custom colours: the ends, the grey where white and black read alike, and saturated hues.
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("middle grey") << QColor(0x76, 0x76, 0x76);
        QTest::newRow("yellow") << QColor(Qt::yellow);
        QTest::newRow("blue") << QColor(Qt::blue);
        QTest::newRow("red") << QColor(Qt::red);
        QTest::newRow("light blue of the notices") << QColor::fromRgba(0xFF58B0F8);
    }

    // Filled buttons, and selected text in the fields of the dark panels and of the white sheets, all read at 4.5:1.
    void textOnPrimary_reads()
    {
        QFETCH(QColor, primary);
        const QColor onPrimary = AppColors::textOn(primary);
        QVERIFY(onPrimary == AppColors::textOnDark() || onPrimary == AppColors::textOnLight());
        QVERIFY2(AppColors::contrastRatio(onPrimary, primary) >= 4.5, qPrintable(onPrimary.name()));

        const QString sheet = AppStyleSheets::root(primary);
        QCOMPARE(ruleColor(sheet, QStringLiteral("QPushButton[filled=\"true\"]"), QStringLiteral("color")), onPrimary);
        QColor tone = primary;
        tone.setAlpha(int(0.3 * 255));
        const QColor darkField = AppColors::over(tone, AppColors::dialogBackground());
        const QColor lightField = AppColors::over(tone, AppColors::sheetBackground());
        const QColor onDark =
            ruleColor(sheet, QStringLiteral("QLineEdit, QTextEdit"), QStringLiteral("selection-color"));
        const QColor onLight = ruleColor(sheet, QStringLiteral("#bottomSheet[lightGround=\"true\"] QLineEdit"),
                                         QStringLiteral("selection-color"));
        QVERIFY2(AppColors::contrastRatio(onDark, darkField) >= 4.5, qPrintable(onDark.name()));
        QVERIFY2(AppColors::contrastRatio(onLight, lightField) >= 4.5, qPrintable(onLight.name()));
    }

    // The primary colour's readable tone on every ground of the kit, with the light, middle and dark primaries and the
    // presets: it reaches what it is wanted for, keeps the colour where that already reads, keeps its hue when it
    // must change, and goes the way that reads (lighter on the dark grounds, darker on the white ones).
    void readableVariant_reachesTheContrast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("minimum");
        QList<std::pair<QString, QColor>> colors{{QStringLiteral("light"), QColor::fromRgba(0xFFFAF082)},
                                                 {QStringLiteral("middle"), QColor::fromRgba(0xFF60827D)},
                                                 {QStringLiteral("dark"), QColor::fromRgba(0xFF1B2A49)},
                                                 {QStringLiteral("at 60 %"), QColor::fromRgba(0x991B2A49)}};
        for (const ColorChoiceDialog::Preset &preset : ColorChoiceDialog::presets())
            colors.append({preset.label, preset.color});
        const QList<std::pair<const char *, QColor>> grounds{
            {"screen", AppColors::screenBackground()},
            {"header", AppColors::screenGradientTop()},
            {"pane", AppColors::paneGround()},
            {"order card", AppColors::orderCard()},
            {"dialog", AppColors::dialogBackground()},
            {"menu", AppColors::menuBackground()},
            {"settings card", AppColors::settingsCardGround()},
            {"sheet", AppColors::sheetBackground()},
            {"middle grey", QColor(0x76, 0x76, 0x76)},
        };
        for (const auto &[name, color] : colors)
            for (const auto &[groundName, ground] : grounds)
                for (const double minimum : {AppColors::kMarkContrast, AppColors::kTextContrast})
                    QTest::addRow("%s on %s, %.1f", qPrintable(name), groundName, minimum)
                        << color << ground << minimum;
    }
    void readableVariant_reachesTheContrast()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, ground);
        QFETCH(double, minimum);
        const QColor variant = AppColors::readableVariant(color, ground, minimum);
        const double reached = AppColors::contrastRatio(AppColors::over(variant, ground), ground);
        QVERIFY2(reached >= minimum, qPrintable(QStringLiteral("%1: %2").arg(variant.name()).arg(reached)));
        const double before = AppColors::contrastRatio(AppColors::over(color, ground), ground);
        if (before >= minimum * 1.1) {
            QCOMPARE(variant, color);
            return;
        }
        QCOMPARE(variant.alpha(), 255);
        const QColor seen = AppColors::over(color, ground);
        if (seen.hslSaturation() > 25 && variant.hslSaturation() > 25 && variant.lightness() < 250 &&
            variant.lightness() > 5)
            QVERIFY2(qAbs(variant.hslHue() - seen.hslHue()) <= 3 || qAbs(variant.hslHue() - seen.hslHue()) >= 357,
                     qPrintable(variant.name()));
        const bool darkGround =
            AppColors::contrastRatio(Qt::white, ground) >= AppColors::contrastRatio(Qt::black, ground);
        QVERIFY2(darkGround ? variant.lightness() > seen.lightness() : variant.lightness() < seen.lightness(),
                 qPrintable(variant.name()));
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black and white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("alike") << QColor(0x60827D) << QColor(0x60827D) << 1.0;
        QTest::newRow("white on the default primary") << QColor(Qt::white) << QColor(0x60827D) << 4.21;
        QTest::newRow("order does not matter") << QColor(0x60827D) << QColor(Qt::white) << 4.21;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(AppColors::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(AppColors::contrastRatio(a, b))));
    }
};

QUORVEL_TEST_MAIN(TestAppColors)
#include "tst_app_colors.moc"
