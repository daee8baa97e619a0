#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/ui/state/flag_notifier.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>

using namespace quorvel::app;

class TestAnonymousModeController : public QObject {
    Q_OBJECT

private slots:
    void oneFlagForTheWholeApplication()
    {
        FlagNotifier &flag = AnonymousModeController::notifier();
        QCOMPARE(&AnonymousModeController::notifier(), &flag);
        QCOMPARE(flag.value(), false); // off at start
        QSignalSpy spy(&flag, &FlagNotifier::changed);

        flag.setValue(true);
        QCOMPARE(AnonymousModeController::notifier().value(), true);
        QCOMPARE(spy.count(), 1);

        flag.setValue(true); // no change, no notice
        QCOMPARE(spy.count(), 1);

        flag.setValue(false);
        QCOMPARE(flag.value(), false);
        QCOMPARE(spy.count(), 2);
    }
};

QUORVEL_TEST_MAIN(TestAnonymousModeController)
#include "tst_anonymous_mode_controller.moc"
