#include "app/orders/deadline_picker_dialog.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace quorvel::app;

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
};

QUORVEL_TEST_MAIN(TestDeadlinePickerDialog)
#include "tst_deadline_picker_dialog.moc"
