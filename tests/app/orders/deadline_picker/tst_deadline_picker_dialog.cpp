#include "app/orders/deadline_picker/deadline_picker_dialog.h"
#include "tests/support/await.h"
#include "tests/support/program_window.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quorvel::app;
using quorvel::tests::await;

Q_DECLARE_METATYPE(DeadlineChoice::Action)

class TestDeadlinePickerDialog : public QObject {
    Q_OBJECT
private slots:
    void monthTitle() { QCOMPARE(DeadlinePicker::monthTitle(QDate(2025, 3, 7)), QStringLiteral("March 2025")); }

    void arrowsMoveTheMonth_okReturnsThePendingDay()
    {
        DeadlinePicker picker(QDateTime(QDate(2026, 1, 31), QTime(14, 37)), std::nullopt);
        picker.show();
        auto *previous = picker.findChild<QToolButton *>("previousMonth");
        auto *next = picker.findChild<QToolButton *>("nextMonth");
        auto *title = picker.findChild<QLabel *>("monthTitle");
        QCOMPARE(title->text(), QStringLiteral("January 2026"));
        QVERIFY(!previous->isEnabled());
        QCOMPARE(picker.findChild<QComboBox *>("minutes")->currentText(), QStringLiteral("35"));
        QVERIFY(picker.grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                   QStringLiteral("/deadline_picker.png")));
        next->click();
        QCOMPARE(title->text(), QStringLiteral("February 2026"));
        QVERIFY(previous->isEnabled());
        QSignalSpy accepted(&picker, &DeadlinePicker::accepted);
        picker.findChild<QAbstractButton *>("okButton")->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(accepted.first().first().toDateTime(), QDateTime(QDate(2026, 2, 28), QTime(14, 35)));
    }

    // The orders screen's variant, through the dialog: each button's answer, and a click beside the box.
    void orderVariant_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<DeadlineChoice::Action>("action");
        QTest::newRow("set") << "setDeadlineButton" << true << DeadlineChoice::Action::setDeadline;
        QTest::newRow("remove") << "removeDeadlineButton" << true << DeadlineChoice::Action::removeDeadline;
        QTest::newRow("click beside") << "" << false << DeadlineChoice::Action::setDeadline;
    }
    void orderVariant()
    {
        QFETCH(QString, button);
        QFETCH(bool, answered);
        QFETCH(DeadlineChoice::Action, action);
        const auto window = quorvel::tests::programWindow({428, 700});
        // An existing deadline in a past month: shown as it is, not before today.
        const QDateTime existing(QDate(2020, 5, 10), QTime(9, 12));
        auto chosen = pickOrderDeadline(window.get(), existing);
        auto *dialog = window->findChild<QDialog *>("deadlinePickerDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>("monthTitle")->text(), QStringLiteral("May 2020"));
        QVERIFY(!dialog->findChild<QToolButton *>("previousMonth")->isEnabled());
        QVERIFY(dialog->findChild<QToolButton *>("nextMonth")->isEnabled());
        QVERIFY(!dialog->findChild<QAbstractButton *>("okButton"));
        QCOMPARE(dialog->findChild<DeadlinePicker *>()->size(), DeadlinePicker::kSize);
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                   QStringLiteral("/deadline_picker_in_window.png")));
        if (!button.isEmpty())
            dialog->findChild<QAbstractButton *>(button)->click();
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        const std::optional<DeadlineChoice> answer = await(std::move(chosen));
        QCOMPARE(answer.has_value(), answered);
        if (!answered)
            return;
        QCOMPARE(answer->action, action);
        QVERIFY(!answer->addToReminders);
        if (action == DeadlineChoice::Action::setDeadline)
            QCOMPARE(answer->date, QDateTime(QDate(2020, 5, 10), QTime(9, 10)));
    }

    void orderVariant_render()
    {
        DeadlinePicker picker(QDateTime(QDate(2026, 12, 14), QTime(9, 0)), std::nullopt,
                              DeadlinePicker::Buttons::removeSet);
        picker.show();
        // Both buttons fit: none is narrower than it asks to be.
        for (const char *name : {"removeDeadlineButton", "setDeadlineButton"}) {
            auto *button = picker.findChild<QAbstractButton *>(name);
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        QVERIFY(picker.grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                   QStringLiteral("/deadline_picker_orders.png")));
    }
};

QUORVEL_TEST_MAIN(TestDeadlinePickerDialog)
#include "tst_deadline_picker_dialog.moc"
