#include "app/l10n/s.h"
#include "app/orders/bottom_bar/bulk_status_change.h"
#include "app/orders/bottom_bar/orders_bottom_bar.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

using quorvel::tests::pngPath;

namespace {
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 0));

} // namespace

class TestOrdersBottomBar : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};

    static CustomTopSnackBar *notice(QWidget *window) { return quorvel::tests::shownNotice(window, 3000); }

private slots:
    void init() { m_fixture.start(QStringLiteral("bottombar")); }
    void cleanup() { m_fixture.stop(); }

    // A total is drawn with all its digits and never turns negative, however large the sum (a 64-bit conversion
    // showed -9223372036854775808 for a price of 1e20), and the expanded bar stays within its width.
    void largeTotals_keepTheirDigitsAndWidth_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the largest amount") << 999999999.99 << "1000000000";
        QTest::newRow("a million orders at the largest amount") << 999999999.99 * 1e6 << "999999999990000";
        QTest::newRow("1e20 stored before the bound") << 1e20 << "100000000000000000000";
    }
    void largeTotals_keepTheirDigitsAndWidth()
    {
        QFETCH(double, total);
        QFETCH(QString, shown);
        auto window = tests::programWindow({428, 700});
        OrdersBottomBar bar(window.get());
        bar.setAvailableWidth(404);
        bar.setSummary(total, 1000000, QStringLiteral("01.12.24 - 31.12.24"));
        bar.show();
        QCOMPARE(bar.totalText(), shown);
        QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("bottomBarHandle")), Qt::LeftButton);
        QTRY_COMPARE(bar.animationValue(), 1.0);
        QVERIFY2(bar.width() <= 404, qPrintable(QString::number(bar.width())));
    }

    // The handle slides the bar out and back; a window lower than 200 px hides it all, and an expanded bar comes
    // back expanded when the window grows again.
    void handleAndWindowHeight()
    {
        auto window = tests::programWindow({428, 300});
        OrdersBottomBar bar(window.get());
        bar.setAvailableWidth(404);
        bar.setSummary(1249.5, 12, QStringLiteral("01.12.24 - 31.12.24"));
        bar.show();
        QCOMPARE(bar.totalText(), QStringLiteral("1250"));
        QCOMPARE(bar.countText(), QStringLiteral("12"));
        QVERIFY(!bar.isExpanded());
        QCOMPARE(bar.width(), OrdersBottomBar::kHandleSize + 6);
        QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("bottomBarHandle")), Qt::LeftButton);
        QTRY_COMPARE(bar.animationValue(), 1.0);
        QVERIFY(bar.isExpanded());
        QVERIFY(bar.width() > 200);
        QVERIFY2(bar.width() <= 404, qPrintable(QString::number(bar.width())));
        QVERIFY(bar.grab().save(pngPath(QStringLiteral("bottom_bar_expanded.png"))));

        bar.setWindowHeight(199);
        QVERIFY(!bar.isVisible());
        QTRY_COMPARE(bar.animationValue(), 0.0);
        QVERIFY(bar.isExpanded());
        bar.setWindowHeight(200);
        QVERIFY(bar.isVisible());
        QTRY_COMPARE(bar.animationValue(), 1.0);

        QSignalSpy pdf(&bar, &OrdersBottomBar::pdfRequested);
        QSignalSpy manage(&bar, &OrdersBottomBar::manageRequested);
        bar.findChild<QToolButton *>(QStringLiteral("bottomBarPdf"))->click();
        bar.findChild<QToolButton *>(QStringLiteral("bottomBarManage"))->click();
        QCOMPARE(pdf.count(), 1);
        QCOMPARE(manage.count(), 1);

        // A long range is cut to what is left of the width.
        bar.setSummary(1249.5, 12, QString(200, u'x'));
        QVERIFY2(bar.width() <= 404, qPrintable(QString::number(bar.width())));
        QTest::mouseClick(bar.findChild<QToolButton *>(QStringLiteral("bottomBarHandle")), Qt::LeftButton);
        QTRY_COMPARE(bar.animationValue(), 0.0);
        QVERIFY(!bar.isExpanded());
    }

    // The dialog's buttons close it and run the change; the notice counts every order that matched; without a
    // client only a notice shows.
    void bulkDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void bulkDialog()
    {
        QFETCH(QString, language);
        S::load(language);
        m_fixture.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                             "is_closed, deadline) VALUES (6, 1, 2, '2026-03-05T10:00:00.000', 0, "
                                             "'2026-04-01T10:00:00.000')"));
        auto screen = m_fixture.openScreen(QStringLiteral("deadline"), QStringLiteral("'2026-02-25T10:00:00.000'"), 2);
        BulkStatusChange change(screen->state, m_fixture.db().orders());
        auto window = tests::programWindow({428, 700});
        showBulkStatusModal(window.get(), change);
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QuorvelDialog *>(QStringLiteral("bulkStatusDialog"))));
        QTest::qWait(50);
        QVERIFY(window->grab().save(pngPath(QStringLiteral("bulk_status_dialog_%1.png").arg(language))));
        QPointer<QuorvelDialog> guard(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("close_previous_month"))->click();
        QTRY_VERIFY(!guard);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        const S s = S::current();
        QCOMPARE(shown->message(),
                 s.bulk_operation_message(s.bulk_previous_month(), QStringLiteral("1"), s.bulk_action_closed()));
        // February's order is closed without its deadline, March's is left as it was; the list was read again.
        QCOMPARE(m_fixture.file().rows(QStringLiteral("SELECT id, is_closed, deadline FROM zlecenie ORDER BY id")),
                 (QStringList{"5|1|NULL", "6|0|2026-04-01T10:00:00.000"}));
        QTRY_VERIFY(!screen->entry(5).open->value());
        QTRY_COMPARE(screen->state.filteredOrders().size(), 2);
        S::load(QStringLiteral("en"));
    }

    void bulkDialog_withoutClient_onlyTells()
    {
        engine::Preferences::instance().clear();
        m_fixture.file().exec(QStringLiteral("DELETE FROM klient"));
        auto screen = m_fixture.openScreen(QStringLiteral("deadline"), QStringLiteral("NULL"), 0);
        BulkStatusChange change(screen->state, m_fixture.db().orders());
        auto window = tests::programWindow({428, 700});
        showBulkStatusModal(window.get(), change);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("No client selected"));
        QVERIFY(!window->findChild<QuorvelDialog *>());
        await(change.bulkUpdateOrderStatus(window.get(), BulkStatusChange::Period::all, true));
        QCOMPARE(m_fixture.stored(QStringLiteral("is_closed")), QStringLiteral("0"));
    }

    // A database failure is reported with its text and changes nothing.
    void bulkChange_failureIsReported()
    {
        auto screen = m_fixture.openScreen(QStringLiteral("is_closed"), QStringLiteral("0"));
        m_fixture.file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF deadline ON zlecenie "
                                             "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        BulkStatusChange change(screen->state, m_fixture.db().orders());
        auto window = tests::programWindow({428, 700});
        await(change.bulkUpdateOrderStatus(window.get(), BulkStatusChange::Period::previousMonth, true));
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QVERIFY(shown->message().startsWith(QStringLiteral("An error occurred while updating orders: ")));
        QVERIFY(shown->message().contains(QStringLiteral("disk is full")));
        QCOMPARE(m_fixture.stored(QStringLiteral("is_closed")), QStringLiteral("0"));
    }
};

QUORVEL_TEST_MAIN(TestOrdersBottomBar)
#include "tst_orders_bottom_bar.moc"
