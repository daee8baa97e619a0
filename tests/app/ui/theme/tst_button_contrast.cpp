#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// Makes one button of a style on the given parent.
using MakeButton = std::function<QAbstractButton *(QWidget *parent)>;

// The ground a button lies on: a dialog's dark card, or a page's light sheet (which the style sheets know by its
// name and property).
enum class Ground { dialog, sheet };

QColor colorOf(Ground ground)
{
    return ground == Ground::dialog ? AppColors::dialogBackground() : AppColors::sheetBackground();
}

} // namespace

Q_DECLARE_METATYPE(MakeButton)
Q_DECLARE_METATYPE(Ground)

// Every button style of the kit, with a light, a middle and a dark primary colour: the text or mark it draws reaches
// 4.5 to 1 on the fill it paints, measured on the button as drawn (at rest, and pressed where pressing changes the
// fill).
class TestButtonContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void everyButtonStyle_readsOnItsFill_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<MakeButton>("make");
        QTest::addColumn<Ground>("ground");
        QTest::addColumn<bool>("pressed");

        const QString label = QStringLiteral("HHMW Save");
        const MakeButton dialogFilled = [=](QWidget *parent) {
            return new QuorvelDialogAction(
                label, [] {}, std::nullopt, true, parent);
        };
        const MakeButton dialogText = [=](QWidget *parent) {
            return new QuorvelDialogAction(
                label, [] {}, std::nullopt, false, parent);
        };
        const MakeButton dialogTextInPrimary = [=](QWidget *parent) {
            return new QuorvelDialogAction(
                label, [] {}, AppColors::primary(), false, parent);
        };
        // The grey "Cancel" beside a dialog's answers.
        const MakeButton dialogQuiet = [=](QWidget *parent) {
            return new QuorvelDialogAction(
                label, [] {}, AppColors::quietTextButton(), false, parent);
        };
        const MakeButton filled = [=](QWidget *parent) {
            auto *button = new QPushButton(label, parent);
            button->setProperty("filled", true);
            return button;
        };
        const MakeButton flat = [=](QWidget *parent) {
            auto *button = new QPushButton(label, parent);
            button->setFlat(true);
            return button;
        };
        const MakeButton tool = [=](QWidget *parent) {
            auto *button = new QToolButton(parent);
            button->setAutoRaise(true); // as the kit's tool buttons are
            button->setText(label);
            return button;
        };
        const MakeButton ticked = [](QWidget *parent) {
            auto *box = new QCheckBox(parent);
            box->setChecked(true);
            return box;
        };

        const struct {
            const char *name;
            MakeButton make;
            Ground ground;
            bool pressed;
        } styles[] = {
            {"dialog's filled button", dialogFilled, Ground::dialog, false},
            {"dialog's filled button, pressed", dialogFilled, Ground::dialog, true},
            {"dialog's text button", dialogText, Ground::dialog, false},
            {"dialog's text button in the primary colour", dialogTextInPrimary, Ground::dialog, false},
            {"dialog's text button in the primary colour, pressed", dialogTextInPrimary, Ground::dialog, true},
            {"dialog's quiet text button", dialogQuiet, Ground::dialog, false},
            {"filled button on a dialog", filled, Ground::dialog, false},
            {"filled button on a dialog, pressed", filled, Ground::dialog, true},
            {"filled button on a sheet", filled, Ground::sheet, false},
            {"filled button on a sheet, pressed", filled, Ground::sheet, true},
            {"flat button on a dialog", flat, Ground::dialog, false},
            {"flat button on a dialog, pressed", flat, Ground::dialog, true},
            {"flat button on a sheet", flat, Ground::sheet, false},
            {"flat button on a sheet, pressed", flat, Ground::sheet, true},
            {"tool button on a dialog", tool, Ground::dialog, false},
            {"tool button on a sheet, pressed", tool, Ground::sheet, true},
            {"ticked box on a dialog", ticked, Ground::dialog, false},
            {"ticked box on a sheet", ticked, Ground::sheet, false},
        };
        for (const auto &primary : tests::kTestedPrimaries)
            for (const auto &style : styles)
                QTest::addRow("%s, %s", style.name, primary.name)
                    << primary.color << style.make << style.ground << style.pressed;
    }

    void everyButtonStyle_readsOnItsFill()
    {
        QFETCH(QRgb, primary);
        QFETCH(MakeButton, make);
        QFETCH(Ground, ground);
        QFETCH(bool, pressed);
        const tests::ScopedPrimaryColor colour(primary);

        // A screen of that ground in the program's window, below the button.
        const auto window = tests::programWindow({320, 120});
        auto *area = new QWidget;
        area->setObjectName(ground == Ground::sheet ? QStringLiteral("bottomSheet") : QStringLiteral("ground"));
        area->setProperty("lightGround", ground == Ground::sheet);
        area->setStyleSheet(
            QStringLiteral("#%1 { background: %2; }").arg(area->objectName(), AppColors::css(colorOf(ground))));
        area->setAttribute(Qt::WA_StyledBackground);
        QAbstractButton *button = make(area);
        button->move(20, 20);
        button->adjustSize();
        tests::placeInRoot(window.get(), area);
        if (pressed)
            button->setDown(true);

        QRect drawn = button->geometry();
        if (auto *ticked = qobject_cast<QCheckBox *>(button)) {
            // The box alone: its tick on the fill.
            QStyleOptionButton option;
            option.initFrom(ticked);
            drawn = ticked->style()
                        ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ticked)
                        .translated(ticked->pos());
        }
        // The ends of a pill-shaped button show the ground beside its fill, and a box's rim may differ: left out.
        const bool box = qobject_cast<QCheckBox *>(button) != nullptr;
        const QImage whole = area->grab(drawn).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image = tests::innerPart(whole, box ? 2 : drawn.height() / 2, box ? 2 : 3);
        const QColor fill = tests::dominantColor(image);
        const double contrast = tests::drawnContrast(image, fill);
        QVERIFY(tests::savePngIfAsked(
            area, QStringLiteral("button_%1.png")
                      .arg(QString::fromLatin1(QTest::currentDataTag())
                               .replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_")))));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(fill.name())));
    }

    // A dialog with its text button and its filled main button in a light primary colour, for the eye.
    void dialogPicture()
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        const tests::ScopedPrimaryColor colour(0xFFFAF082);
        const auto window = tests::programWindow({428, 400});
        auto *dialog = new QuorvelDialog(window.get());
        dialog->setTitle(QStringLiteral("Add orderer"));
        dialog->setContent(QStringLiteral("The orderer is added to the client's list."));
        dialog->setActions({new QuorvelDialogAction(QStringLiteral("Cancel"), [] {}),
                            new QuorvelDialogAction(
                                QStringLiteral("Keep both"), [] {}, AppColors::primary()),
                            new QuorvelDialogAction(
                                QStringLiteral("Add"), [] {}, std::nullopt, true)});
        dialog->show();
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("dialog_light_primary.png"), 300));
    }
};

QUORVEL_TEST_MAIN(TestButtonContrast)
#include "tst_button_contrast.moc"
