#include "app/ui/theme/app_colors.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// A page's ground of one colour, painted as the screens paint theirs.
class PageGround : public QWidget {
public:
    explicit PageGround(const QColor &color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

using MakeField = std::function<QWidget *(QWidget *parent)>;

} // namespace

Q_DECLARE_METATYPE(MakeField)

// The grey hint of an empty field reads at 4.5 to 1 on the field's ground, on the white pages and the dark cards,
// under the primary colours that colour a field's rim and selection.
class TestReadablePlaceholders : public QObject {
    Q_OBJECT

private slots:
    void emptyField_hintReads_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<MakeField>("make");

        const QString hint = QStringLiteral("Add new orderer");
        // A line on a white page, its text near-black (the new-order form).
        const MakeField sheetLine = [=](QWidget *parent) {
            auto *field = new QLineEdit(parent);
            field->setPlaceholderText(hint);
            field->setStyleSheet(
                QStringLiteral("QLineEdit { color: %1; }").arg(AppColors::css(AppColors::sheetText())));
            return field;
        };
        // A translucent white field with white text on a dark card (the settings and their dialogs).
        const MakeField settingsLine = [=](QWidget *parent) {
            auto *field = new QLineEdit(parent);
            field->setPlaceholderText(QStringLiteral("Password"));
            field->setEchoMode(QLineEdit::Password);
            field->setStyleSheet(
                QStringLiteral("QLineEdit { background: %1; color: %2; border: none; }")
                    .arg(AppColors::css(AppColors::settingsField()), AppColors::css(AppColors::textOnDark())));
            return field;
        };
        // A field without a fill of its own on a dark card.
        const MakeField darkLine = [=](QWidget *parent) {
            auto *field = new QLineEdit(parent);
            field->setPlaceholderText(hint);
            field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; }")
                                     .arg(AppColors::css(AppColors::textOnDark())));
            return field;
        };
        // A text box on a white page.
        const MakeField sheetText = [=](QWidget *parent) {
            auto *field = new QPlainTextEdit(parent);
            field->setPlaceholderText(hint);
            field->setStyleSheet(
                QStringLiteral("QPlainTextEdit { color: %1; background: %2; }")
                    .arg(AppColors::css(AppColors::sheetText()), AppColors::css(AppColors::sheetBackground())));
            return field;
        };

        const struct {
            const char *name;
            QColor ground;
            MakeField make;
        } fields[] = {
            {"line on a white page", AppColors::sheetBackground(), sheetLine},
            {"settings field on a dialog", AppColors::dialogBackground(), settingsLine},
            {"settings field on the settings page", AppColors::settingsCardGround(), settingsLine},
            {"line without a fill on a card", AppColors::orderCard(), darkLine},
            {"text box on a white page", AppColors::sheetBackground(), sheetText},
        };
        for (const auto &primary : tests::kTestedPrimaries)
            for (const auto &field : fields)
                QTest::addRow("%s, %s", field.name, primary.name) << primary.color << field.ground << field.make;
    }
    void emptyField_hintReads()
    {
        QFETCH(QRgb, primary);
        QFETCH(QColor, ground);
        QFETCH(MakeField, make);
        const tests::ScopedPrimaryColor colour(primary);
        // A page of that ground in the program's window, with everything the program installs.
        const auto window = tests::programWindow({320, 120});
        auto &page = *new PageGround(ground);
        QWidget *field = make(&page);
        field->setGeometry(20, 20, 280, 40);
        tests::placeInRoot(window.get(), &page);
        const QImage image =
            tests::innerPart(page.grab(field->geometry()).toImage().convertToFormat(QImage::Format_RGB32), 3, 3);
        const QColor under = tests::dominantColor(image);
        const double contrast = tests::drawnContrast(image, under);
        QVERIFY(tests::savePngIfAsked(
            &page, QStringLiteral("placeholder_%1.png")
                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_")))));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(under.name())));
    }
};

QUORVEL_TEST_MAIN(TestReadablePlaceholders)
#include "tst_readable_placeholders.moc"
