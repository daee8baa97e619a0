#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_status_dialogs.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

namespace {
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5));
// The bar of an open order: the default primary colour in the tone that stands out from the card.
const QColor kPrimary = quorvel::app::AppColors::primaryMarkOn(quorvel::app::AppColors::orderCard());
const QColor kGrey = QColor::fromRgba(0xFF5C6158);
const QColor kBlue = QColor::fromRgba(0xFF1E598A);
const QColor kRed = QColor::fromRgba(0xFFAE180D);

QString sqlText(const QString &text)
{
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + text + u'\'';
}
} // namespace

using Screen = quorvel::tests::OrdersScreenParts;

class TestOrderStatusTransitions : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};

    SqliteFile file() const { return m_fixture.file(); }
    DatabaseHelper &db() { return m_fixture.db(); }
    QString stored(const QString &columns) const { return m_fixture.stored(columns); }
    std::unique_ptr<Screen> openScreen(const QString &columns, const QString &values, int count = 1)
    {
        return m_fixture.openScreen(columns, values, count);
    }

private slots:
    void init() { m_fixture.start(QStringLiteral("status")); }
    void cleanup() { m_fixture.stop(); }

    void toggleOpen_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept, deadline
        QTest::addColumn<bool>("refuseWrite");
        QTest::addColumn<QString>("after"); // is_closed|deadline|last_deadline
        QTest::addColumn<bool>("openShown");
        QTest::addColumn<QColor>("bar");
        QTest::newRow("close with a past deadline")
            << "0, 0, '2026-03-01T12:00:00.000'" << false << "1|NULL|2026-03-01T12:00:00.000" << false << kGrey;
        QTest::newRow("close without a deadline") << "0, 0, NULL" << false << "1|NULL|NULL" << false << kGrey;
        QTest::newRow("reopen") << "1, 0, NULL" << false << "0|NULL|NULL" << true << kPrimary;
        QTest::newRow("reopen, sent for approval") << "1, 1, NULL" << false << "0|NULL|NULL" << true << kBlue;
        QTest::newRow("a refused write is taken back")
            << "0, 0, '2026-03-01T12:00:00.000'" << true << "0|2026-03-01T12:00:00.000|NULL" << true << kRed;
    }
    void toggleOpen()
    {
        QFETCH(QString, flags);
        QFETCH(bool, refuseWrite);
        QFETCH(QString, after);
        QFETCH(bool, openShown);
        QFETCH(QColor, bar);
        auto screen = openScreen(QStringLiteral("is_closed, to_accept, deadline"), flags);
        if (refuseWrite)
            file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF is_closed ON zlecenie "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QSignalSpy failed(&screen->transitions, &OrderStatusTransitions::failed);
        await(screen->transitions.toggleOpen(5, screen->entry(5).open->value()));
        QCOMPARE(stored(QStringLiteral("is_closed, deadline, last_deadline")), after);
        QCOMPARE(screen->entry(5).open->value(), openShown);
        QCOMPARE(screen->entry(5).barColor->value(), bar);
        QCOMPARE(failed.count(), refuseWrite ? 1 : 0);
    }

    // Sending for approval and accepting: what is stored, the line the note gets, and the card's flags and bar.
    void toggleSentForApproval_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept, deadline, last_deadline
        QTest::addColumn<QString>("after"); // is_closed|to_accept|deadline|last_deadline
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("openShown");
        QTest::addColumn<QColor>("bar");
        const QString hourAgo = QStringLiteral("2026-03-10T13:05:00.000");
        QTest::newRow("send an order whose deadline passed an hour ago")
            << QStringLiteral("0, 0, '%1', NULL").arg(hourAgo) << QStringLiteral("0|1|NULL|%1").arg(hourAgo)
            << "[10.03.2026 14:05] Sent for approval (deadline 10.03.2026 13:05) (overdue)" << true << kBlue;
        QTest::newRow("send a closed order: it opens") << "1, 0, NULL, NULL"
                                                       << "0|1|NULL|NULL"
                                                       << "[10.03.2026 14:05] Sent for approval" << true << kBlue;
        QTest::newRow("accept a closed order: it stays closed") << "1, 1, NULL, NULL"
                                                                << "1|0|NULL|NULL"
                                                                << "[10.03.2026 14:05] Accepted" << false << kGrey;
        QTest::newRow("accept names the deadline completed when sent")
            << "0, 1, NULL, '2026-03-01T12:00:00.000'"
            << "0|0|NULL|2026-03-01T12:00:00.000"
            << "[10.03.2026 14:05] Accepted (deadline 01.03.2026 12:00) (overdue)" << true << kPrimary;
        QTest::newRow("accept before a future deadline keeps it")
            << "0, 1, '2026-04-01T09:30:00.000', NULL"
            << "0|0|2026-04-01T09:30:00.000|NULL"
            << "[10.03.2026 14:05] Accepted (deadline 01.04.2026 09:30)" << true << kRed;
    }
    void toggleSentForApproval()
    {
        QFETCH(QString, flags);
        QFETCH(QString, after);
        QFETCH(QString, note);
        QFETCH(bool, openShown);
        QFETCH(QColor, bar);
        auto screen = openScreen(QStringLiteral("is_closed, to_accept, deadline, last_deadline"), flags);
        const bool sent = screen->entry(5).toAccept->value();
        await(screen->transitions.toggleSentForApproval(5, sent, std::nullopt));
        QCOMPARE(stored(QStringLiteral("is_closed, to_accept, deadline, last_deadline")), after);
        QCOMPARE(stored(QStringLiteral("notatka")), note);
        QCOMPARE(screen->entry(5).note->value(), std::optional<QString>(note));
        QCOMPARE(screen->entry(5).toAccept->value(), !sent);
        QCOMPARE(screen->entry(5).open->value(), openShown);
        QCOMPARE(screen->entry(5).barColor->value(), bar);
        if (!sent) {
            QCOMPARE(stored(QStringLiteral("to_accept_date")), kNow.toString(Qt::ISODateWithMs));
            QCOMPARE(screen->entry(5).toAcceptDate->value(), std::optional<QString>(kNow.toString(Qt::ISODateWithMs)));
        }
    }

    // A send the database refuses is taken back on the card, writes no line and says it failed.
    void toggleSentForApproval_refusedWrite_isTakenBack()
    {
        auto screen = openScreen(QStringLiteral("is_closed, to_accept"), QStringLiteral("0, 0"));
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF to_accept ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QSignalSpy failed(&screen->transitions, &OrderStatusTransitions::failed);
        await(screen->transitions.toggleSentForApproval(5, false, std::nullopt));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!screen->entry(5).toAccept->value());
        QCOMPARE(stored(QStringLiteral("to_accept, notatka")), QStringLiteral("0|NULL"));
        QCOMPARE(screen->entry(5).barColor->value(), kPrimary);
    }

    // An archived order changes neither way.
    void archivedOrder_doesNotChange()
    {
        auto screen = openScreen(QStringLiteral("is_finish"), QStringLiteral("1"));
        await(screen->transitions.toggleOpen(5, true));
        await(screen->transitions.toggleSentForApproval(5, false, std::nullopt));
        await(screen->transitions.deleteOrder(5));
        QCOMPARE(stored(QStringLiteral("is_closed, to_accept, is_deleted, notatka")), QStringLiteral("0|0|0|NULL"));
        QVERIFY(screen->entry(5).open->value());
        QCOMPARE(screen->state.filteredOrders().size(), 1);
    }

    // The settled state removed stays removed when the list is read again.
    void removeStatementInclusion_survivesAReload()
    {
        auto screen = openScreen(QStringLiteral("included_in_statement"), QStringLiteral("1"));
        QSignalSpy changed(&screen->state, &OrdersCardScreenState::orderChanged);
        await(screen->transitions.removeStatementInclusion(5));
        QCOMPARE(stored(QStringLiteral("included_in_statement")), QStringLiteral("0"));
        QCOMPARE(screen->state.filteredOrders().first()->row.value(QStringLiteral("included_in_statement")).toInt(), 0);
        QCOMPARE(screen->state.orders().first()->row.value(QStringLiteral("included_in_statement")).toInt(), 0);
        QCOMPARE(changed.count(), 1);
        await(screen->state.filterOrders());
        QCOMPARE(screen->state.filteredOrders().first()->row.value(QStringLiteral("included_in_statement")).toInt(), 0);
    }

    // Deleting renames the order folder, marks the row and takes the order and its total off the screen; a rename
    // that fails leaves everything as it was.
    // Deleting through its dialog: the order folder takes the "_DELETED" mark (the next free "_DELETED_n" when the
    // name is taken) and the row is marked; a folder that cannot be renamed leaves the order as it was, and the
    // dialog closes with a notice saying why.
    void deleteOrder_data()
    {
        QTest::addColumn<QStringList>("taken"); // marked folders already there
        QTest::addColumn<int>("refused");       // the system's error for renaming the order folder; 0: none
        QTest::addColumn<QString>("markedAs");  // the order folder's name afterwards
        QTest::addColumn<QString>("notice");
        const QString deleted = QStringLiteral("Success|Order deleted");
        QTest::newRow("deleted") << QStringList() << 0 << "1_Plakat_DELETED" << deleted;
        QTest::newRow("the marked name taken: _1")
            << QStringList{"1_Plakat_DELETED"} << 0 << "1_Plakat_DELETED_1" << deleted;
        QTest::newRow("two marked names taken: _2")
            << QStringList{"1_Plakat_DELETED", "1_Plakat_DELETED_1"} << 0 << "1_Plakat_DELETED_2" << deleted;
        QTest::newRow("the rename refused")
            << QStringList() << EACCES << "1_Plakat"
            << "Error|The order was not deleted: its folder 1_Plakat could not be renamed (access was denied).";
        QTest::newRow("a read-only drive")
            << QStringList() << EROFS << "1_Plakat"
            << "Error|The order was not deleted: its folder 1_Plakat could not be renamed (the drive is read-only).";
    }
    void deleteOrder()
    {
        QFETCH(QStringList, taken);
        QFETCH(int, refused);
        QFETCH(QString, markedAs);
        QFETCH(QString, notice);
        const QString root = m_fixture.folder() + QStringLiteral("/root");
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root));
        const QString client = root + QStringLiteral("/Orders/Atelier");
        const QString orderFolder = client + QStringLiteral("/1_Plakat");
        const QString work = orderFolder + QStringLiteral("/Ewa_10.00-20-02-2026");
        QVERIFY(QDir().mkpath(work));
        for (const QString &name : taken)
            QVERIFY(QDir().mkpath(client + u'/' + name));
        auto disk = std::make_shared<tests::ScriptedDisk>();
        if (refused)
            disk->refuseRenamesFrom(orderFolder, -1, refused);
        db().storageHealth().setFileSystem(disk);
        const auto realDisk = qScopeGuard([this] { db().storageHealth().setFileSystem(nullptr); });
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, total_cost, "
                                   "sciezka_katalogu) VALUES (6, 1, 2, '2026-02-21T10:00:00.000', 40, %1)")
                        .arg(sqlText(work)));
        auto screen = openScreen(QStringLiteral("total_cost"), QStringLiteral("100"), 2);
        QCOMPARE(screen->state.totalDisplayedCost().value(), 140.0);

        auto window = tests::programWindow();
        order_status_dialogs::confirmOrderDeletion(window.get(), screen->transitions, 6);
        QPointer<QuorvelDialog> dialog;
        QTRY_VERIFY((dialog = window->findChild<QuorvelDialog *>(QStringLiteral("deleteOrderDialog"))));
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("mainAction")), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        CustomTopSnackBar *shown = tests::shownNotice(window.get(), 5000);
        QVERIFY(shown);
        QCOMPARE(shown->title() + u'|' + shown->message(), notice);
        const bool deleted = !refused;
        QCOMPARE(file().scalar(QStringLiteral("SELECT is_deleted FROM zlecenie WHERE id = 6")),
                 deleted ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(QFileInfo(client + u'/' + markedAs + QStringLiteral("/Ewa_10.00-20-02-2026")).isDir());
        QCOMPARE(QFileInfo::exists(work), !deleted);
        QCOMPARE(screen->state.filteredOrders().size(), deleted ? 1 : 2);
        QCOMPARE(screen->state.totalDisplayedCost().value(), deleted ? 100.0 : 140.0);
    }
};

QUORVEL_TEST_MAIN(TestOrderStatusTransitions)
#include "tst_order_status_transitions.moc"
