#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <optional>

using quorvel::app::AppColors;
using quorvel::app::QuorvelDialog;
using quorvel::app::QuorvelDialogAction;
using quorvel::app::ThemeNotifier;

namespace {

constexpr QRgb kPrimary = 0xFF123456;
const QColor kWhite90(255, 255, 255, 230);

using MakeField = std::function<QWidget *()>;

// The field a content is or holds.
QWidget *fieldIn(QWidget *content)
{
    if (qobject_cast<QLineEdit *>(content) || qobject_cast<QAbstractScrollArea *>(content))
        return content;
    return content->findChild<QLineEdit *>();
}

QRect within(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

Q_DECLARE_METATYPE(MakeField)

class TestQuorvelDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_theme = std::make_unique<quorvel::tests::ScopedPrimaryColor>(kPrimary); }

    void cleanupTestCase() { m_theme.reset(); }

    void init() { m_window = quorvel::tests::programWindow(); }

    void cleanup() { m_window.reset(); }

    void actionCallsBackOncePerClick()
    {
        int calls = 0;
        QuorvelDialogAction action(QStringLiteral("OK"), [&] { ++calls; });
        action.show();
        QTest::mouseClick(&action, Qt::LeftButton);
        QCOMPARE(calls, 1);
        QTest::mouseClick(&action, Qt::LeftButton);
        QCOMPARE(calls, 2);
    }

    void actionLook_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<std::optional<QColor>>("color");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        const QColor red = QColor::fromRgba(0xFFB9251B);
        const QColor cyan(Qt::cyan);
        const std::optional<QColor> none;
        QTest::newRow("filled, primary") << true << none << true << QColor::fromRgba(kPrimary) << kWhite90;
        QTest::newRow("filled, own colour") << true << std::optional(red) << true << red << kWhite90;
        QTest::newRow("text, white not primary") << false << none << true << QColor(Qt::transparent) << kWhite90;
        QTest::newRow("text, own colour") << false << std::optional(cyan) << true << QColor(Qt::transparent) << cyan;
        QTest::newRow("filled, no callback")
            << true << none << false << QColor(255, 255, 255, 31) << QColor(255, 255, 255, 97);
        QTest::newRow("text, no callback")
            << false << std::optional(cyan) << false << QColor(Qt::transparent) << QColor(255, 255, 255, 97);
    }

    // The drawn fill (sampled inside the rounded end) and text colour of each form; no callback draws it disabled.
    void actionLook()
    {
        QFETCH(bool, filled);
        QFETCH(std::optional<QColor>, color);
        QFETCH(bool, enabled);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        std::function<void()> callback;
        if (enabled)
            callback = [] {};
        QuorvelDialogAction action(QStringLiteral("Restart application"), callback, color, filled);
        action.resize(action.sizeHint());

        QCOMPARE(action.isEnabled(), enabled);
        QVERIFY(action.height() >= 44);
        // Only what the button paints itself, on a transparent ground.
        QImage picture(action.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        action.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(picture.pixelColor(10, action.height() / 2), fill);
        QCOMPARE(action.textColor(), text);
    }

    void insets_data()
    {
        QTest::addColumn<std::optional<QMargins>>("content");
        QTest::addColumn<std::optional<QMargins>>("actions");
        QTest::addColumn<QMargins>("expectedContent");
        QTest::addColumn<QMargins>("expectedActions");
        QTest::newRow("defaults") << std::optional<QMargins>() << std::optional<QMargins>() << QMargins(24, 0, 24, 20)
                                  << QMargins(12, 0, 12, 12);
        QTest::newRow("own") << std::optional(QMargins(10, 6, 30, 2)) << std::optional(QMargins(4, 8, 20, 16))
                             << QMargins(10, 6, 30, 2) << QMargins(4, 8, 20, 16);
    }

    // Title 24 px from the sides, 20 above, 12 below; then the content and the buttons with their insets, the
    // buttons at the right.
    void insets()
    {
        QFETCH(std::optional<QMargins>, content);
        QFETCH(std::optional<QMargins>, actions);
        QFETCH(QMargins, expectedContent);
        QFETCH(QMargins, expectedActions);
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setTitle(QStringLiteral("Database restored"));
        dialog->setContent(QStringLiteral("Restored from the newest backup."));
        dialog->setActions({new QuorvelDialogAction(QStringLiteral("OK"), [] {})});
        if (content)
            dialog->setContentInsets(*content);
        if (actions)
            dialog->setActionsInsets(*actions);
        dialog->open();
        QCoreApplication::sendPostedEvents();

        const QWidget *card = dialog->findChild<QWidget *>(QStringLiteral("card"));
        const QRect title = within(dialog->title(), card);
        const QRect body = within(dialog->content(), card);
        const QRect button = within(dialog->actions().constFirst(), card);
        QCOMPARE(title.topLeft(), QPoint(24, 20));
        QCOMPARE(card->width() - title.right() - 1, 24);
        QCOMPARE(body.left(), expectedContent.left());
        QCOMPARE(card->width() - body.right() - 1, expectedContent.right());
        QCOMPARE(body.top(), title.bottom() + 1 + 12 + expectedContent.top());
        QCOMPARE(button.top(), body.bottom() + 1 + expectedContent.bottom() + expectedActions.top());
        QCOMPARE(card->width() - button.right() - 1, expectedActions.right());
        QCOMPARE(card->height() - button.bottom() - 1, expectedActions.bottom());
    }

    void cardWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("short text: the least width") << QStringLiteral("OK?") << 280;
        QTest::newRow("long text: 40 px from the sides")
            << QStringLiteral("Database was missing or corrupted and no working backup was found. A fresh "
                              "database has been created.")
            << 400 - 80;
    }

    void cardWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setContent(text);
        dialog->open();
        QCOMPARE(dialog->geometry(), m_window->rect());
        QCOMPARE(dialog->cardGeometry().width(), width);
        QCOMPARE(dialog->cardGeometry().center(), dialog->rect().center());
    }

    // A body that names a long path grows the card to its text up to the window's height, the path wrapping at its
    // separators; beyond that the path is cut in its middle with "…", its file name whole, the whole text in the
    // body's tool tip. The body is never clipped.
    void longPath_showsItsFileName_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("cut");
        QTest::newRow("panel of 700 px") << 700 << false;
        QTest::newRow("panel of 240 px") << 240 << true;
    }
    void longPath_showsItsFileName()
    {
        QFETCH(int, windowHeight);
        QFETCH(bool, cut);
        m_window->resize(428, windowHeight);
        const QString folder = quorvel::tests::longFolderPath();
        const QString fileName = QStringLiteral("folder_migration_report_20261216.csv");
        const QString text = QStringLiteral("The report was saved to:\n") + folder + fileName;
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setTitle(QStringLiteral("Report saved"));
        dialog->setContent(text);
        dialog->setActions({new QuorvelDialogAction(QStringLiteral("OK"), [] {})});
        dialog->open();
        auto *label = qobject_cast<QLabel *>(dialog->content());
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        QVERIFY(dialog->cardGeometry().top() >= 0 && dialog->cardGeometry().bottom() < windowHeight);
        QTRY_VERIFY2(
            label->height() >= label->heightForWidth(label->width()),
            qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
        QTextDocument document;
        document.setHtml(label->text());
        const QString shown = document.toPlainText().remove(QChar(0x200B));
        QVERIFY2(shown.endsWith(fileName), qPrintable(shown));
        QCOMPARE(shown.contains(QChar(0x2026)), cut);
        QCOMPARE(label->toolTip().isEmpty(), !cut);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(),
                                               QStringLiteral("dialog_long_path_%1.png").arg(windowHeight)));
    }

    void barrier_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click outside") << true << false << true;
        QTest::newRow("escape") << true << true << true;
        QTest::newRow("click outside, not dismissible") << false << false << false;
        QTest::newRow("escape, not dismissible") << false << true << false;
    }

    // Closing by the barrier or Escape answers nothing (rejects); a click on the card itself never closes it.
    void barrier()
    {
        QFETCH(bool, dismissible);
        QFETCH(bool, escape);
        QFETCH(bool, closes);
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setTitle(QStringLiteral("Choose your color"));
        dialog->setBarrierDismissible(dismissible);
        QSignalSpy finished(dialog, &QDialog::finished);
        dialog->open();

        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->cardGeometry().center());
        QVERIFY(dialog->isVisible());
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(dialog->isVisible(), !closes);
        QCOMPARE(finished.count(), closes ? 1 : 0);
        if (closes)
            QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Rejected));
    }

    void followsTheWindowsSize()
    {
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setContent(QStringLiteral("Body"));
        dialog->open();
        m_window->resize(500, 700);
        QCOMPARE(dialog->geometry(), QRect(0, 0, 500, 700));
        QCOMPARE(dialog->cardGeometry().center(), dialog->rect().center());
    }

    void fieldInTheContent_reads_data()
    {
        QTest::addColumn<MakeField>("make");
        QTest::addColumn<QString>("typed");
        QTest::newRow("line") << MakeField([] { return new QLineEdit; }) << "Jan Nowak";
        QTest::newRow("plain text box") << MakeField([] { return new QPlainTextEdit; }) << "Plakat A2";
        QTest::newRow("rich text box") << MakeField([] { return new QTextEdit; }) << "Plakat A2";
        QTest::newRow("spin box") << MakeField([] { return new QSpinBox; }) << "42";
        QTest::newRow("line in a column") << MakeField([] {
            auto *column = new QWidget;
            (new QVBoxLayout(column))->addWidget(new QLineEdit);
            return column;
        }) << "Jan Nowak";
    }
    // A field in the dialog shows what is typed, and its placeholder while empty, at 4.5 to 1 on its own fill, under
    // every filter the program installs: its placeholder filter gives each field a palette of its own, which once
    // kept the dialog's dark base off the field and left the typing white on white.
    void fieldInTheContent_reads()
    {
        QFETCH(MakeField, make);
        QFETCH(QString, typed);
        auto *dialog = new QuorvelDialog(m_window.get());
        QWidget *content = make();
        QWidget *field = fieldIn(content); // a spin box's own line
        QVERIFY(field);
        field->setProperty("placeholderText", QStringLiteral("Name"));
        dialog->setContent(content);
        dialog->open();
        QTRY_VERIFY(field->isVisible());
        const auto [hint, text] = quorvel::tests::readTyping(field, typed);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("dialog_field_%1.png")
                                                                   .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                                   .replace(u' ', u'_')));
        QVERIFY2(text.contrast >= 4.5, qPrintable(QStringLiteral("typed text %1:1 on %2")
                                                      .arg(text.contrast, 0, 'f', 2)
                                                      .arg(text.fill.name())));
        QVERIFY2(hint.contrast >= 4.5,
                 qPrintable(QStringLiteral("placeholder %1:1 on %2").arg(hint.contrast, 0, 'f', 2).arg(hint.fill.name())));
        QCOMPARE(text.fill, hint.fill);
    }

    void actionsThatDoNotFit_stackWholeAtTheRight()
    {
        auto *dialog = new QuorvelDialog(m_window.get());
        dialog->setContent(QStringLiteral("Body"));
        auto *close = new QuorvelDialogAction(QStringLiteral("OK"), [] {});
        auto *restart = new QuorvelDialogAction(
            QStringLiteral("Uruchom ponownie aplikację"), [] {}, {}, true);
        dialog->setActions({close, restart});
        dialog->open();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(restart->y() > close->y());
        QCOMPARE(restart->width(), restart->sizeHint().width());
        QCOMPARE(close->geometry().right(), restart->geometry().right());

        m_window->resize(900, 600);
        QTRY_COMPARE(restart->y(), close->y());
    }

private:
    std::unique_ptr<quorvel::tests::ScopedPrimaryColor> m_theme;
    std::unique_ptr<QWidget> m_window;
};

QUORVEL_TEST_MAIN(TestQuorvelDialog)
#include "tst_quorvel_dialog.moc"
