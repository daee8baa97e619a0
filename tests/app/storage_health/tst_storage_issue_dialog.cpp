#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "engine/time/clock.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ScriptedDisk;

namespace {
QString snapshotPath(const QString &name)
{
    return qEnvironmentVariable("QUORVEL_TEST_SNAPSHOTS", QDir::tempPath()) + QLatin1Char('/') + name;
}
} // namespace

class TestStorageIssueDialog : public QObject {
    Q_OBJECT
    int m_counter = 0;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    std::shared_ptr<ScriptedDisk> m_disk;

    StorageHealthService &service() { return DatabaseHelper::instance().storageHealth(); }
    QuorvelDialog *dialogOver(QWidget *window)
    {
        return window->findChild<QuorvelDialog *>(QStringLiteral("storageIssueDialog"));
    }
    // Waits for the storage dialog over the window, checks what it says and closes it with its one button.
    void closeDialogSaying(QWidget *window, const QString &title, const QString &snapshot = QString())
    {
        QTRY_VERIFY(dialogOver(window) && dialogOver(window)->isVisible());
        QuorvelDialog *dialog = dialogOver(window);
        auto *heading = qobject_cast<QLabel *>(dialog->title());
        QVERIFY(heading);
        QCOMPARE(heading->text(), title);
        const auto actions = dialog->findChildren<QuorvelDialogAction *>();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), QStringLiteral("Close"));
        QVERIFY(actions.first()->isFilled());
        if (!snapshot.isEmpty())
            QVERIFY(window->grab().save(snapshotPath(snapshot)));
        actions.first()->click();
        QTRY_VERIFY(!dialogOver(window));
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        engine::Clock::setInstance(&m_clock);
    }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_disk = ScriptedDisk::useForFreshStorage(QDir::tempPath() + QStringLiteral("/gate%1").arg(++m_counter));
    }

    void writableFolder_passesWithoutADialog()
    {
        auto window = quorvel::tests::programWindow();
        QVERIFY(await(ensureStorageReadyOrDialog(service(), window.get())));
        QVERIFY(!dialogOver(window.get()));
    }

    void readOnlyFolder_explainsAndAnswersFalse()
    {
        m_disk->makeReadOnly(true);
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        auto gate = ensureStorageReadyOrDialog(service(), window.get());
        closeDialogSaying(window.get(), QStringLiteral("Drive is read-only"), QStringLiteral("storage_dialog.png"));
        QCOMPARE(await(std::move(gate)), false);
    }

    void twoGatesWithinAMinute_showTwoDialogsAndProbeOnce()
    {
        m_disk->makeReadOnly(true);
        auto window = quorvel::tests::programWindow();
        auto first = ensureStorageReadyOrDialog(service(), window.get());
        closeDialogSaying(window.get(), QStringLiteral("Drive is read-only"));
        QCOMPARE(await(std::move(first)), false);
        m_clock.m_now = m_clock.m_now.addSecs(40);
        auto second = ensureStorageReadyOrDialog(service(), window.get());
        closeDialogSaying(window.get(), QStringLiteral("Drive is read-only"));
        QCOMPARE(await(std::move(second)), false);
        QCOMPARE(m_disk->writes(), 1);
    }

    void clickBesideTheDialog_closesItToo()
    {
        m_disk->failWith(FileSystemError(QStringLiteral("Cannot open file"), QString(), 2,
                                         QStringLiteral("No such file or directory")));
        auto window = quorvel::tests::programWindow();
        auto gate = ensureStorageReadyOrDialog(service(), window.get());
        QTRY_VERIFY(dialogOver(window.get()) && dialogOver(window.get())->isVisible());
        QuorvelDialog *dialog = dialogOver(window.get());
        QCOMPARE(qobject_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Orders directory missing"));
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(await(std::move(gate)), false);
    }

    void screenGoneWhileProbing_answersFalseWithoutADialog()
    {
        m_disk->makeReadOnly(true);
        m_disk->setHanging(true);
        auto window = quorvel::tests::programWindow();
        auto *screen = new QWidget(window.get());
        screen->show();
        auto gate = ensureStorageReadyOrDialog(service(), screen);
        QTRY_COMPARE(m_disk->writes(), 1);
        delete screen;
        m_disk->release();
        QCOMPARE(await(std::move(gate)), false);
        QVERIFY(!dialogOver(window.get()));
    }
};

QUORVEL_TEST_MAIN(TestStorageIssueDialog)
#include "tst_storage_issue_dialog.moc"
