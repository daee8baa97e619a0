#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/readable_focus_rims.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/program_window.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <utility>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// A line as the sheets' forms have it: the style's own frame, near-black text.
QLineEdit *sheetLine()
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Search orders"));
    field->setStyleSheet(
        QStringLiteral("QLineEdit { min-height: 30px; color: %1; }").arg(AppColors::css(AppColors::sheetText())));
    return field;
}

} // namespace

// The rim of a focused field stands out (3 to 1) from the field's fill and from what lies around the field, in a
// light, the default and a dark primary colour.
class TestReadableFocusRims : public QObject {
    Q_OBJECT

private slots:
    void focusedField_rimStandsOut_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<bool>("inDialog");
        for (const quorvel::tests::NamedPrimary &primary : quorvel::tests::kTestedPrimaries) {
            QTest::addRow("on the sheet, %s", primary.name) << primary.color << false;
            QTest::addRow("in a dialog, %s", primary.name) << primary.color << true;
        }
    }
    // Built as the program builds them: a line on a bottom sheet over the root, and a line in a dialog beside it.
    void focusedField_rimStandsOut()
    {
        QFETCH(QRgb, primary);
        QFETCH(bool, inDialog);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        auto window = quorvel::tests::programWindow({400, 300});
        QLineEdit *field = sheetLine();
        QColor fill = AppColors::sheetBackground();
        QColor around = AppColors::sheetBackground();
        if (inDialog) {
            auto *dialog = new QuorvelDialog(window.get());
            dialog->setTitle(QStringLiteral("Rename"));
            field->setStyleSheet(QString());
            dialog->setContent(field);
            dialog->open();
            fill = AppColors::tileBackground();
            around = AppColors::dialogBackground();
        } else {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->addWidget(field);
            column->addStretch(1);
            auto *sheet = new BottomSheet(page, quorvel::tests::programRoot(window.get()), 0.9);
            QTRY_COMPARE(sheet->geometry().bottom(), window->height() - 1);
        }
        QTRY_VERIFY(field->isVisible());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->setText(QStringLiteral("Logo"));
        field->selectAll();
        // The field as it is drawn now, its rim included.
        const auto drawnField = [&] {
            const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return shot.copy(QRect(field->mapTo(window.get(), QPoint()), field->size()));
        };
        // The rim's contrast on the field and around it.
        const auto contrasts = [&] {
            const QImage rim = drawnField();
            return std::pair(quorvel::tests::rimContrast(rim, fill), quorvel::tests::rimContrast(rim, around));
        };
        const auto reads = [&] {
            const auto [onFill, onGround] = contrasts();
            return onFill >= AppColors::kMarkContrast && onGround >= AppColors::kMarkContrast;
        };
        QTRY_VERIFY2(reads(), qPrintable(QStringLiteral("%1:1 on the field, %2:1 around it")
                                             .arg(contrasts().first, 0, 'f', 2)
                                             .arg(contrasts().second, 0, 'f', 2)));
        QCOMPARE(quorvel::tests::dominantColor(quorvel::tests::innerPart(drawnField(), 4, 4)).rgb(), fill.rgb());
        QVERIFY(quorvel::tests::savePngIfAsked(
            window.get(), QStringLiteral("focus_rim_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // Where the style's own rim stands out, it stays as it is; where it does not, the nearest tone of its hue that
    // does: darker on a white field, lighter on a dark one.
    void rimColor_data()
    {
        QTest::addColumn<QColor>("selection");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("around");
        QTest::newRow("dark blue on white") << QColor(0xFF1B2A49) << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("light yellow at 30 % on white")
            << QColor(250, 240, 130, 77) << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("dark blue at 30 % on a dark tile in a dark dialog")
            << QColor(27, 42, 73, 77) << AppColors::tileBackground() << AppColors::dialogBackground();
    }
    void rimColor()
    {
        QFETCH(QColor, selection);
        QFETCH(QColor, fill);
        QFETCH(QColor, around);
        const QColor rim = ReadableFocusRims::rimColor(selection, fill, around);
        QVERIFY(AppColors::contrastRatio(rim, fill) >= AppColors::kMarkContrast);
        QVERIFY(AppColors::contrastRatio(rim, around) >= AppColors::kMarkContrast);
        if (selection.alpha() == 255 && AppColors::contrastRatio(selection.darker(125), fill) >= 3.3)
            QCOMPARE(rim.rgb(), selection.darker(125).rgb());
    }
};

QUORVEL_TEST_MAIN(TestReadableFocusRims)
#include "tst_readable_focus_rims.moc"
