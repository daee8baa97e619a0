#include "app/ui/widgets/focused_wheel_guard.h"
#include "tests/support/test_environment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

using quorvel::app::FocusedWheelGuard;

namespace {

// One notch of the wheel downwards over the middle of `widget`: sent by the program, or from the window system, which
// Qt delivers after giving the keyboard to a field that takes the focus by the wheel.
void wheelDown(QWidget *widget, bool fromWindowSystem)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    if (!fromWindowSystem) {
        QApplication::sendEvent(widget, &event);
        return;
    }
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

} // namespace

class TestFocusedWheelGuard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FocusedWheelGuard::install(); }

    void wheel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("fromWindowSystem");
        QTest::newRow("drop-down passed over: the page scrolls") << QStringLiteral("combo") << false << false;
        QTest::newRow("number field passed over: the page scrolls") << QStringLiteral("spin") << false << false;
        QTest::newRow("focused drop-down takes the wheel") << QStringLiteral("combo") << true << false;
        QTest::newRow("focused number field takes the wheel") << QStringLiteral("spin") << true << false;
        QTest::newRow("real wheel, drop-down passed over: the page scrolls")
            << QStringLiteral("combo") << false << true;
        QTest::newRow("real wheel, number field passed over: the page scrolls")
            << QStringLiteral("spin") << false << true;
        QTest::newRow("real wheel, focused drop-down takes it") << QStringLiteral("combo") << true << true;
        QTest::newRow("real wheel, focused number field takes it") << QStringLiteral("spin") << true << true;
    }

    void wheel()
    {
        QFETCH(QString, field);
        QFETCH(bool, focused);
        QFETCH(bool, fromWindowSystem);
        QScrollArea area;
        area.resize(300, 200);
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *name = new QLineEdit;
        layout->addWidget(name);
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("Year"), QStringLiteral("Client"), QStringLiteral("Order")});
        auto *spin = new QSpinBox;
        spin->setValue(5);
        layout->addWidget(combo);
        layout->addWidget(spin);
        layout->addSpacing(2000);
        area.setWidget(page);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget *target = field == QLatin1String("combo") ? static_cast<QWidget *>(combo) : spin;
        // The keyboard is on the field, or on another one (the field is only passed over).
        area.activateWindow();
        QWidget *focus = focused ? target : name;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        wheelDown(target, fromWindowSystem);
        const bool changed = field == QLatin1String("combo") ? combo->currentIndex() != 0 : spin->value() != 5;
        QCOMPARE(changed, focused);
        QCOMPARE(area.verticalScrollBar()->value() > 0, !focused);
        // The wheel leaves the keyboard where it was.
        QVERIFY(focus->hasFocus());
    }
};

QUORVEL_TEST_MAIN(TestFocusedWheelGuard)
#include "tst_focused_wheel_guard.moc"
