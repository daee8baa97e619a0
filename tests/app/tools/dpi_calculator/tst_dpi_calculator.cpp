#include "app/l10n/s.h"
#include "app/tools/dpi_calculator/dpi_calculator.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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

    // Whatever was typed, the answer wraps inside the page: no word of it is wider than its label, and the label
    // stands inside the page, tall enough for its lines.
    void answerWrapsInsideThePage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        for (const char *language : {"en", "pl", "de", "fr", "es"}) {
            QTest::addRow("%s, the largest print", language) << language << "10000"
                                                             << "10000";
            QTest::addRow("%s, 1e308", language) << language << "1e308"
                                                 << "300";
            QTest::addRow("%s, forty digits", language) << language << "1234567890123456789012345678901234567890"
                                                        << "300";
            QTest::addRow("%s, 100,000,000,000 cm", language) << language << "100000000000"
                                                              << "300";
        }
    }
    void answerWrapsInsideThePage()
    {
        QFETCH(QString, language);
        QFETCH(QString, width);
        QFETCH(QString, height);
        S::load(language);
        DpiCalculator page;
        page.setFixedSize(428, 640); // the panel's width, which the page never widens
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.findChild<QLineEdit *>(QStringLiteral("widthField"))->setText(width);
        page.findChild<QLineEdit *>(QStringLiteral("heightField"))->setText(height);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("calculateButton")), Qt::LeftButton);
        auto *answer = page.findChild<QLabel *>(QStringLiteral("resultText"));
        QVERIFY(answer && !answer->text().isEmpty());
        QTRY_VERIFY(answer->height() >= answer->heightForWidth(answer->width()));
        QVERIFY(answer->geometry().right() < page.width());
        const QFontMetrics metrics(answer->font());
        for (const QString &word : answer->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= answer->contentsRect().width(), qPrintable(word));
        QVERIFY(quorvel::tests::savePngIfAsked(
            &page,
            QStringLiteral("dpi_calculator_%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_"))));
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
