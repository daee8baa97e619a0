#include "app/data/db/database_helper.h"
#include "app/orders/archive/archive_screen.h"
#include "app/orders/archive/archive_screen_state.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/real_notifier.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "engine/db/database_error.h"
#include "tests/support/await.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <unistd.h>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ScriptedDisk;

namespace {
// is_finish and is_closed of an order.
using Flags = QPair<int, int>;

engine::Row values(std::optional<int> finish, std::optional<int> closed)
{
    engine::Row row;
    if (finish)
        row.insert(QStringLiteral("is_finish"), *finish);
    if (closed)
        row.insert(QStringLiteral("is_closed"), *closed);
    return row;
}
} // namespace

class TestArchiveScreenState : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    std::shared_ptr<ScriptedDisk> m_disk;
    std::unique_ptr<QWidget> m_window;
    FlagNotifier *m_busy = nullptr;
    RealNotifier *m_progress = nullptr;
    ArchiveScreen *m_screen = nullptr;
    QList<bool> m_busyValues;
    QList<double> m_progressValues;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    std::shared_ptr<engine::Database> connection() { return await(db().database()); }
    ArchiveScreenState &state() { return *m_screen->state(); }
    QString root() const { return m_base + QStringLiteral("/root"); }
    QString workFolder(int number) const
    {
        return root() + QStringLiteral("/Orders/Acme/Acme.%1/Ewa_10.00-01-03-2026").arg(number);
    }

    // An order of client Acme whose work folder is made on the disk (unless the path is null).
    qint64 addOrder(int number, const QVariant &folder)
    {
        const qint64 client = 1;
        const qint64 id = await(db().orders().insertOrder(client, QStringLiteral("Ewa"), QStringLiteral("Ulotka"),
                                                          QStringLiteral("2026-03-01T10:00:00.000"), number, 0,
                                                          QString(), std::nullopt));
        await(connection()->rawUpdate(QStringLiteral("UPDATE zlecenie SET sciezka_katalogu = ? WHERE id = ?"),
                                      QVariantList() << folder << id));
        if (!folder.isNull() && !folder.toString().isEmpty())
            QDir().mkpath(folder.toString());
        return id;
    }
    Flags flagsOf(qint64 id)
    {
        const engine::Rows rows = await(connection()->rawQuery(
            QStringLiteral("SELECT is_finish, is_closed FROM zlecenie WHERE id = ?"), QVariantList() << id));
        return {rows.first().value(QStringLiteral("is_finish")).toInt(),
                rows.first().value(QStringLiteral("is_closed")).toInt()};
    }
    void setFlags(qint64 id, Flags flags)
    {
        await(connection()->rawUpdate(QStringLiteral("UPDATE zlecenie SET is_finish = ?, is_closed = ? WHERE id = ?"),
                                      QVariantList() << flags.first << flags.second << id));
    }
    QuorvelDialog *storageDialog() const
    {
        return m_window->findChild<QuorvelDialog *>(QStringLiteral("storageIssueDialog"));
    }
    // Waits for the storage dialog, checks its title and closes it.
    void closeStorageDialogSaying(const QString &title)
    {
        QTRY_VERIFY(storageDialog() && storageDialog()->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(storageDialog()->title())->text(), title);
        storageDialog()->findChild<QuorvelDialogAction *>()->click();
        QTRY_VERIFY(!storageDialog());
    }
    bool progressBarShown() const { return m_screen->findChild<LinearProgressBar *>()->isVisible(); }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/archive%1").arg(++m_counter);
        m_disk = ScriptedDisk::useForFreshStorage(m_base);
        QVERIFY(await(db().clients().insertClient(QStringLiteral("Acme"), QString(), QString())));
        QDir().mkpath(root() + QStringLiteral("/Orders"));
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        m_busy = new FlagNotifier(m_window.get());
        m_progress = new RealNotifier(m_window.get());
        m_screen = new ArchiveScreen(db(), m_busy, m_progress, m_window.get());
        m_screen->show();
        m_busyValues.clear();
        m_progressValues.clear();
        connect(m_busy, &FlagNotifier::changed, this, [this] { m_busyValues.append(m_busy->value()); });
        connect(m_progress, &RealNotifier::changed, this, [this] { m_progressValues.append(m_progress->value()); });
    }
    void cleanup()
    {
        m_window.reset();
        QFile::setPermissions(root() + QStringLiteral("/Orders"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void archiveValues_data()
    {
        QTest::addColumn<QVariant>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<engine::Row>("expected");
        const engine::Row archived = values(1, 1);
        QTest::newRow("no path") << QVariant() << false << archived;
        QTest::newRow("no path, whatever the disk says") << QVariant() << true << archived;
        QTest::newRow("empty path") << QVariant(QString()) << false << archived;
        QTest::newRow("folder gone") << QVariant("/o/1") << false << archived;
        QTest::newRow("folder there: closing left alone") << QVariant("/o/1") << true << values(0, std::nullopt);
    }
    void archiveValues()
    {
        QFETCH(QVariant, path);
        QFETCH(bool, exists);
        QFETCH(engine::Row, expected);
        QCOMPARE(ArchiveScreenState::archiveValues(path, exists), expected);
    }

    void inspectCatalog_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<StorageHealthState>("expected");
        QTest::newRow("folder") << "folder" << StorageHealthState::ok;
        QTest::newRow("missing") << "" << StorageHealthState::noDirectory;
        QTest::newRow("a file") << "file" << StorageHealthState::noDirectory;
        QTest::newRow("cannot be listed") << "locked" << StorageHealthState::noAccess;
    }
    void inspectCatalog()
    {
        QFETCH(QString, make);
        QFETCH(StorageHealthState, expected);
        const QString catalog = root() + QStringLiteral("/Orders");
        QDir(catalog).removeRecursively();
        if (make == QStringLiteral("file")) {
            QFile file(catalog);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (!make.isEmpty()) {
            QDir().mkpath(catalog);
        }
        if (make == QStringLiteral("locked")) {
            if (::geteuid() == 0)
                QSKIP("the superuser lists every folder");
            QFile::setPermissions(catalog, QFile::WriteOwner);
        }
        const StorageHealthResult found = ArchiveScreenState::inspectCatalog(catalog);
        QCOMPARE(found.state, expected);
        QCOMPARE(found.path, std::optional<QString>(catalog));
    }

    // Folders moved away make their orders archived, deleted ones too; a folder put back makes its order unfinished
    // again and leaves it closed.
    void check_archivesMovedFoldersAndTakesBackReturnedOnes()
    {
        const qint64 kept = addOrder(1, workFolder(1));
        const qint64 moved = addOrder(2, workFolder(2));
        const qint64 deleted = addOrder(3, workFolder(3));
        const qint64 pathless = addOrder(4, QVariant());
        await(db().orders().markOrderDeleted(deleted));
        setFlags(kept, {1, 0});
        const QString away = m_base + QStringLiteral("/archive/Acme.2");
        QDir().mkpath(m_base + QStringLiteral("/archive"));
        QVERIFY(QDir().rename(workFolder(2), away));
        QVERIFY(QDir(workFolder(3)).removeRecursively());

        await(state().checkAndMarkArchivedOrders());
        QCOMPARE(flagsOf(kept), Flags(0, 0));
        QCOMPARE(flagsOf(moved), Flags(1, 1));
        QCOMPARE(flagsOf(deleted), Flags(1, 1));
        QCOMPARE(flagsOf(pathless), Flags(1, 1));
        QCOMPARE(m_progressValues, (QList<double>{0.25, 0.5, 0.75, 1.0}));
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
        QVERIFY(!state().isRunning());
        QVERIFY(!progressBarShown());
        auto *notice = m_window->findChild<CustomTopSnackBar *>();
        QVERIFY(notice);
        QCOMPARE(notice->title(), QStringLiteral("Success"));
        QCOMPARE(notice->message(), QStringLiteral("The operation was successful."));

        QVERIFY(QDir().rename(away, workFolder(2)));
        await(state().checkAndMarkArchivedOrders());
        QCOMPARE(flagsOf(moved), Flags(0, 1));
        QCOMPARE(flagsOf(deleted), Flags(1, 1));
    }

    void noOrders_endAtOnceWithoutAMessage()
    {
        await(state().checkAndMarkArchivedOrders());
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
        QVERIFY(m_progressValues.isEmpty());
        QVERIFY(!m_window->findChild<CustomTopSnackBar *>());
        QVERIFY(!storageDialog());
    }

    // The check must not take an unreachable catalog for folders moved away: it explains and changes nothing. An
    // unplugged drive whose mount point can still be written is the case the storage probe alone would miss, as the
    // probe makes the missing catalog folder.
    void unreachableCatalog_stopsWithAMessageAndChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::newRow("drive unplugged") << "unplugged"
                                         << "Orders directory missing";
        QTest::newRow("catalog cannot be listed") << "locked"
                                                  << "No access to directory";
        QTest::newRow("read-only drive") << "read-only"
                                         << "Drive is read-only";
    }
    void unreachableCatalog_stopsWithAMessageAndChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, title);
        const qint64 first = addOrder(1, workFolder(1));
        const qint64 second = addOrder(2, workFolder(2));
        setFlags(second, {1, 1});
        if (fault == QStringLiteral("unplugged")) {
            QVERIFY(QDir().rename(root(), m_base + QStringLiteral("/elsewhere")));
        } else if (fault == QStringLiteral("locked")) {
            if (::geteuid() == 0)
                QSKIP("the superuser lists every folder");
            QFile::setPermissions(root() + QStringLiteral("/Orders"), QFile::WriteOwner);
        } else {
            m_disk->makeReadOnly(true);
        }

        auto check = state().checkAndMarkArchivedOrders();
        closeStorageDialogSaying(title);
        await(std::move(check));
        QCOMPARE(flagsOf(first), Flags(0, 0));
        QCOMPARE(flagsOf(second), Flags(1, 1));
        QVERIFY(m_progressValues.isEmpty());
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
        QVERIFY(!state().isRunning());
        QVERIFY(!progressBarShown());
        QVERIFY(!m_window->findChild<CustomTopSnackBar *>());
        if (fault == QStringLiteral("unplugged"))
            QVERIFY(!QDir(root()).exists()); // nothing was made in the drive's place
    }

    // Unplugged after the first order: the orders after it keep their values.
    void driveUnpluggedDuringTheCheck_stopsBeforeTheRest()
    {
        const qint64 first = addOrder(1, workFolder(1));
        const qint64 second = addOrder(2, workFolder(2));
        const qint64 third = addOrder(3, workFolder(3));
        setFlags(first, {1, 1});
        connect(m_progress, &RealNotifier::changed, this, [this] {
            if (m_progress->value() > 0 && QDir(root()).exists())
                QDir().rename(root(), m_base + QStringLiteral("/elsewhere"));
        });

        auto check = state().checkAndMarkArchivedOrders();
        closeStorageDialogSaying(QStringLiteral("Orders directory missing"));
        await(std::move(check));
        QCOMPARE(flagsOf(first), Flags(0, 1));
        QCOMPARE(flagsOf(second), Flags(0, 0));
        QCOMPARE(flagsOf(third), Flags(0, 0));
        QCOMPARE(m_progressValues, QList<double>{1.0 / 3});
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
        QVERIFY(!m_window->findChild<CustomTopSnackBar *>());
    }

    // A database error ends the run and reaches the caller; the flags are cleared so the check can run again.
    void failure_clearsTheFlags_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<double>>("progress");
        QTest::newRow("the query") << "ALTER TABLE zlecenie RENAME TO gone" << QList<double>{};
        QTest::newRow("the second update")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON zlecenie WHEN NEW.numer_zlecenia = 2 "
               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"
            << QList<double>{0.5};
    }
    void failure_clearsTheFlags()
    {
        QFETCH(QString, fault);
        QFETCH(QList<double>, progress);
        const qint64 first = addOrder(1, QVariant());
        const qint64 second = addOrder(2, QVariant());
        await(connection()->execute(fault));

        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError, await(state().checkAndMarkArchivedOrders()));
        QVERIFY(!state().isRunning());
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
        QCOMPARE(m_progressValues, progress);
        QVERIFY(!progressBarShown());

        await(connection()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse")));
        if (progress.isEmpty())
            await(connection()->execute(QStringLiteral("ALTER TABLE gone RENAME TO zlecenie")));
        await(state().checkAndMarkArchivedOrders());
        QCOMPARE(flagsOf(first), Flags(1, 1));
        QCOMPARE(flagsOf(second), Flags(1, 1));
    }

    // While it runs, the screen shows the progress bar at the progress reached; a second start does nothing.
    void running_showsTheProgressBar()
    {
        addOrder(1, QVariant());
        addOrder(2, QVariant());
        QList<bool> shown;
        QList<double> drawn;
        connect(m_progress, &RealNotifier::changed, this, [&] {
            shown.append(progressBarShown());
            drawn.append(m_screen->findChild<LinearProgressBar *>()->value());
        });
        auto check = state().checkAndMarkArchivedOrders();
        QVERIFY(state().isRunning());
        await(state().checkAndMarkArchivedOrders());
        await(std::move(check));
        QCOMPARE(shown, (QList<bool>{true, true}));
        QCOMPARE(drawn, (QList<double>{0.5, 1.0}));
        QCOMPARE(m_busyValues, (QList<bool>{true, false}));
    }
};

QUORVEL_TEST_MAIN(TestArchiveScreenState)
#include "tst_archive_screen_state.moc"
