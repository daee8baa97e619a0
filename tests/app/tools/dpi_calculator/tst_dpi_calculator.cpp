#include "app/l10n/s.h"
#include "app/tools/dpi_calculator/dpi_calculator.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace quorvel::app;

class TestDpiCalculator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init() { S::load(QStringLiteral("en")); }

    // The fields are read when the button is pressed, not while typing; Enter in a field presses it too.
    void calculatesOnlyOnRequest()
    {
        DpiCalculator page;
        page.resize(420, 640);
        page.show();
        auto *width = page.findChild<QLineEdit *>(QStringLiteral("widthField"));
        auto *height = page.findChild<QLineEdit *>(QStringLiteral("heightField"));
        auto *button = page.findChild<QPushButton *>(QStringLiteral("calculateButton"));
        QVERIFY(width && height && button);
        QCOMPARE(page.resultText(), QString());

        QTest::keyClicks(width, QStringLiteral("600"));
        QTest::keyClicks(height, QStringLiteral("300"));
        QCOMPARE(page.resultText(), QString());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(page.resultText().startsWith(QStringLiteral("Warning! In most cases")));
        QVERIFY(page.resultText().contains(QStringLiteral("60.00x30.00 cm and a resolution of 500 dpi")));

        width->clear();
        QTest::keyClicks(width, QStringLiteral("50"));
        height->clear();
        QTest::keyClicks(height, QStringLiteral("50"));
        QVERIFY(page.resultText().startsWith(QStringLiteral("Warning!"))); // unchanged until asked
        QTest::keyClick(height, Qt::Key_Return);
        QCOMPARE(page.resultText(), QStringLiteral("Recommended DPI: 150"));

        // A decimal comma reads as the point.
        width->setText(QStringLiteral("100,5"));
        QTest::mouseClick(button, Qt::LeftButton);
        const QString withComma = page.resultText();
        QVERIFY(withComma.startsWith(QStringLiteral("Recommended DPI:")));
        width->setText(QStringLiteral("100.5"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(page.resultText(), withComma);
        width->setText(QStringLiteral("wide"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(page.resultText(), QStringLiteral("Provide your print dimensions"));
    }

    // A picture of the page after a calculation, in each language, for a person to look at.
    void picture_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void picture()
    {
        QFETCH(QString, language);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        DpiCalculator page;
        page.resize(428, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QLineEdit *>(QStringLiteral("widthField"))->setText(QStringLiteral("600"));
        page.findChild<QLineEdit *>(QStringLiteral("heightField"))->setText(QStringLiteral("300"));
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("calculateButton")), Qt::LeftButton);
        QVERIFY(quorvel::tests::savePngIfAsked(&page, QStringLiteral("dpi_calculator_%1.png").arg(language), 50));
    }
};

QUORVEL_TEST_MAIN(TestDpiCalculator)
#include "tst_dpi_calculator.moc"
