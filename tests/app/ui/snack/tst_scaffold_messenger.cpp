#include "app/ui/snack/scaffold_messenger.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QPointer>

using quorvel::app::ScaffoldMessenger;
using quorvel::app::showGlobalSnackbar;

class TestScaffoldMessenger : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = quorvel::tests::programWindow(); }

    void cleanup() { m_window.reset(); }

    void globalSnackbarWithoutRootDoesNothing()
    {
        QCOMPARE(ScaffoldMessenger::root(), nullptr);
        showGlobalSnackbar(QStringLiteral("Cannot open the order."));
        QVERIFY(m_window->findChildren<QLabel *>().isEmpty());
    }

    // A red bar across the bottom with the plain text, for 3 seconds between sliding up and down.
    void globalSnackbarShowsRedBarForThreeSeconds()
    {
        auto *messenger = new ScaffoldMessenger(m_window.get());
        messenger->installAsRoot();
        showGlobalSnackbar(QStringLiteral("<b>Cannot</b> open the order."));
        QPointer<QLabel> bar = messenger->currentSnackBar();
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("<b>Cannot</b> open the order."));
        QCOMPARE(bar->textFormat(), Qt::PlainText);

        QAbstractAnimation *course = messenger->currentCourse();
        course->pause();
        course->setCurrentTime(250);
        QCOMPARE(bar->geometry().bottom() + 1, 600);
        QCOMPARE(bar->width(), 400);
        const QImage picture = bar->grab().toImage();
        QCOMPARE(picture.pixelColor(2, 2), QColor::fromRgba(0xFFF44336));
        course->setCurrentTime(250 + 3000);
        QCOMPARE(bar->geometry().bottom() + 1, 600);
        course->setCurrentTime(250 + 3000 + 250);
        QCOMPARE(bar->y(), 600);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bar.isNull());
        QCOMPARE(messenger->currentSnackBar(), nullptr);
    }

    void snackBarsWaitTheirTurn()
    {
        ScaffoldMessenger messenger(m_window.get());
        messenger.showSnackBar(QStringLiteral("first"), Qt::red);
        messenger.showSnackBar(QStringLiteral("second"), Qt::red);
        QCOMPARE(messenger.currentSnackBar()->text(), QStringLiteral("first"));
        QCOMPARE(messenger.waitingCount(), 1);
        messenger.currentCourse()->setCurrentTime(messenger.currentCourse()->totalDuration());
        QCOMPARE(messenger.currentSnackBar()->text(), QStringLiteral("second"));
        QCOMPARE(messenger.waitingCount(), 0);
    }

    void rootIsGoneWithItsMessenger()
    {
        auto *messenger = new ScaffoldMessenger(m_window.get());
        messenger->installAsRoot();
        delete messenger;
        QCOMPARE(ScaffoldMessenger::root(), nullptr);
        showGlobalSnackbar(QStringLiteral("nothing"));
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QUORVEL_TEST_MAIN(TestScaffoldMessenger)
#include "tst_scaffold_messenger.moc"
