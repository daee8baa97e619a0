#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/archive/archive_dialog.h"
#include "app/orders/archive/archive_screen.h"
#include "app/orders/archive/archive_screen_state.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/real_notifier.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

using quorvel::tests::pngPath;

class TestArchiveDialog : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    std::unique_ptr<QWidget> m_window;
    QPointer<ArchiveDialog> m_dialog;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    std::shared_ptr<engine::Database> connection() { return await(db().database()); }
    void addOrders(int count)
    {
        for (int number = 1; number <= count; ++number)
            await(db().orders().insertOrder(1, QStringLiteral("Ewa"), QStringLiteral("Ulotka"),
                                            QStringLiteral("2026-03-01T10:00:00.000"), number, 0, QString(),
                                            std::nullopt));
    }
    int archivedOrders()
    {
        return await(connection()->rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM zlecenie WHERE is_finish = 1")))
            .first()
            .value(QStringLiteral("n"))
            .toInt();
    }
    // What the buttons show: the start button's label, then whether each is enabled.
    QString buttons() const
    {
        return QStringLiteral("%1 close:%2 start:%3")
            .arg(m_dialog->startButton()->text())
            .arg(m_dialog->closeButton()->isEnabled())
            .arg(m_dialog->startButton()->isEnabled());
    }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/archiveDialog%1").arg(++m_counter);
        quorvel::tests::ScriptedDisk::useForFreshStorage(m_base);
        QDir().mkpath(m_base + QStringLiteral("/root/Orders"));
        QVERIFY(await(db().clients().insertClient(QStringLiteral("Acme"), QString(), QString())));
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        m_dialog = new ArchiveDialog(m_window.get(), db());
        m_dialog->open();
        QVERIFY(m_dialog->isVisible());
    }
    void cleanup()
    {
        S::load(QStringLiteral("en"));
        m_window.reset();
    }

    void opens_withTheScreenAndTwoButtons()
    {
        QCOMPARE(qobject_cast<QLabel *>(m_dialog->title())->text(), QStringLiteral("Order archiving"));
        QCOMPARE(m_dialog->content(), m_dialog->screen());
        QCOMPARE(m_dialog->actions(), (QList<QWidget *>{m_dialog->closeButton(), m_dialog->startButton()}));
        QVERIFY(m_dialog->startButton()->isFilled());
        QCOMPARE(m_dialog->closeButton()->text(), QStringLiteral("Close"));
        QCOMPARE(buttons(), QStringLiteral("Order archiving close:1 start:1"));
        QCOMPARE(m_dialog->screen()->findChild<QLabel *>(QStringLiteral("archiveDescription"))->text(),
                 QStringLiteral("Move the order folders to the desired location and compress them."));
        QVERIFY(m_dialog->screen()->findChild<QLabel *>(QStringLiteral("archiveHint"))->isVisible());
        QVERIFY(!m_dialog->screen()->findChild<QWidget *>(QStringLiteral("archiveProgress"))->isVisible());
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("archive_dialog.png"))));
    }

    // While the check runs both buttons are disabled, the start button says so, and the dialog cannot be dismissed;
    // afterwards everything works again.
    void start_disablesTheButtonsWhileTheCheckRuns()
    {
        addOrders(4);
        QStringList during;
        bool dismissible = true;
        connect(m_dialog->progress(), &RealNotifier::changed, this, [&] {
            during.append(buttons());
            dismissible = dismissible && m_dialog->isBarrierDismissible();
            if (m_dialog->progress()->value() == 0.5)
                QVERIFY(m_window->grab().save(pngPath(QStringLiteral("archive_dialog_running.png"))));
        });
        m_dialog->startButton()->click();
        QTRY_VERIFY(!m_dialog->busy()->value());
        QCOMPARE(during.size(), 4);
        QCOMPARE(during.first(), QStringLiteral("Checking... close:0 start:0"));
        QVERIFY(!dismissible);
        QCOMPARE(buttons(), QStringLiteral("Order archiving close:1 start:1"));
        QVERIFY(m_dialog->isBarrierDismissible());
        QCOMPARE(archivedOrders(), 4);
        QVERIFY(m_window->findChild<CustomTopSnackBar *>());
    }

    void failedCheck_leavesTheButtonsUsable()
    {
        addOrders(2);
        await(connection()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON zlecenie "
                                                   "WHEN NEW.numer_zlecenia = 2 BEGIN SELECT RAISE(ABORT, 'x'); END")));
        m_dialog->startButton()->click();
        QVERIFY(m_dialog->busy()->value());
        QTRY_VERIFY(!m_dialog->busy()->value());
        QCOMPARE(buttons(), QStringLiteral("Order archiving close:1 start:1"));
        QVERIFY(!m_window->findChild<CustomTopSnackBar *>());

        await(connection()->execute(QStringLiteral("DROP TRIGGER refuse")));
        m_dialog->startButton()->click();
        QTRY_COMPARE(archivedOrders(), 2);
        QTRY_VERIFY(m_window->findChild<CustomTopSnackBar *>());
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("archive_dialog_after_failure.png"))));
        m_dialog->closeButton()->click();
        QTRY_VERIFY(!m_dialog);
    }

    // The storage dialog explains an unplugged drive over the archiving dialog, whose buttons work again after it.
    void unpluggedDrive_explainsOverTheDialog()
    {
        addOrders(2);
        QVERIFY(QDir().rename(m_base + QStringLiteral("/root"), m_base + QStringLiteral("/unplugged")));
        m_dialog->startButton()->click();
        QuorvelDialog *storage = nullptr;
        QTRY_VERIFY((storage = m_window->findChild<QuorvelDialog *>(QStringLiteral("storageIssueDialog"))));
        QTRY_VERIFY(storage->isVisible());
        QCoreApplication::processEvents(); // the buttons' new layout, as the next frame shows it
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("archive_dialog_unplugged.png"))));
        storage->findChild<QuorvelDialogAction *>()->click();
        QTRY_VERIFY(!m_dialog->busy()->value());
        QCOMPARE(buttons(), QStringLiteral("Order archiving close:1 start:1"));
        QCOMPARE(archivedOrders(), 0);
    }

    void close_takesTheDialogAndItsValuesAway()
    {
        QPointer<FlagNotifier> busy = m_dialog->busy();
        QPointer<RealNotifier> progress = m_dialog->progress();
        m_dialog->closeButton()->click();
        QTRY_VERIFY(!m_dialog);
        QVERIFY(!busy && !progress);
    }

    void rendersInPolish()
    {
        m_dialog->close();
        QTRY_VERIFY(!m_dialog);
        S::load(QStringLiteral("pl"));
        m_dialog = new ArchiveDialog(m_window.get(), db());
        m_dialog->open();
        QCOMPARE(m_dialog->startButton()->text(), QStringLiteral("Archiwizacja zleceń"));
        QVERIFY(m_window->grab().save(pngPath(QStringLiteral("archive_dialog_pl.png"))));
    }
};

QUORVEL_TEST_MAIN(TestArchiveDialog)
#include "tst_archive_dialog.moc"
