// The row "Migrate Orders directory" on the settings page: a click explains the move, OK starts it, the ring stands
// in for the help icon while it runs (and clicks do nothing), and the result line follows.
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_row.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/order_folder_format/order_folder_format_section.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/dialog_actions.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::pressDialogAction;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

namespace {
void savePng(QWidget *window, const QString &name)
{
    QVERIFY(quorvel::tests::savePngIfAsked(window, name, 150));
}

} // namespace

class TestDirectoryMigrationRow : public QObject {
    Q_OBJECT
    std::unique_ptr<OrderFolderWorld> m_world;
    int m_counter = 0;

    // A window like the settings sheet (white, the sheet's width) holding the row.
    static DirectoryMigrationRow *showRow(QWidget *window, std::shared_ptr<SettingsPagePlatform> platform)
    {
        QPalette white = window->palette();
        white.setColor(QPalette::Window, AppColors::sheetBackground());
        window->setPalette(white);
        window->setAutoFillBackground(true);
        // In the program's root, where its dialogs lie over the window as in the program.
        QWidget *root = quorvel::tests::programRoot(window);
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(24, 16, 24, 16);
        auto *row = new DirectoryMigrationRow(DatabaseHelper::instance(), root, std::move(platform));
        layout->addWidget(row);
        layout->addStretch();
        row->show();
        return row;
    }
    static void confirm(QWidget *window)
    {
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QuorvelDialog *>(QStringLiteral("directoryMigrationDialog"))));
        QTRY_VERIFY(dialog->isVisible());
        savePng(window, QStringLiteral("directory_migration_dialog.png"));
        pressDialogAction(dialog, QStringLiteral("OK"));
    }

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
        S::load(QStringLiteral("en"));
    }

    void init()
    {
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/row%1").arg(++m_counter));
        const qint64 client = m_world->addClient(QStringLiteral("Acme"));
        m_world->addOrderWithFolder(client, QStringLiteral("Acme"), 7);
        m_world->file().exec(QStringLiteral("UPDATE klient SET directory_path = %1")
                                 .arg(OrderFolderWorld::quoted(m_world->catalog() + QStringLiteral("/Acme"))));
        // The user's copy of the orders folder, on the "drive" the tests pick.
        QVERIFY(QDir().mkpath(m_world->base() + QStringLiteral("/disk/Orders/Acme/Acme.7/Buyer_10.00-18-03-2024")));
    }

    void clickConfirmAndMove()
    {
        auto script = std::make_shared<SettingsScript>();
        script->picked = m_world->base() + QStringLiteral("/disk/Orders/");
        QPromise<void> bookmarkDone;
        bookmarkDone.start();
        script->bookmarkGate = bookmarkDone.future();

        auto window = quorvel::tests::programWindow(QSize(428, 300));
        DirectoryMigrationRow *row = showRow(window.get(), std::make_unique<ScriptedSettingsPlatform>(script));
        auto *button = row->findChild<QPushButton *>(QStringLiteral("directoryMigrationButton"));
        auto *help = row->findChild<QLabel *>(QStringLiteral("helpIcon"));
        auto *ring = row->findChild<QWidget *>(QStringLiteral("migrationRing"));
        auto *status = row->findChild<QLabel *>(QStringLiteral("migrationStatus"));
        QVERIFY(help->isVisible() && !ring->isVisible() && !status->isVisible());
        QCOMPARE(help->toolTip(), S::current().options_migrate_directory_tooltip());
        savePng(window.get(), QStringLiteral("directory_migration_row.png"));

        QTest::mouseClick(button, Qt::LeftButton);
        confirm(window.get());

        // Held at the last step: the ring shows and a click opens nothing.
        QTRY_VERIFY(row->state().isRunning());
        QVERIFY(ring->isVisible() && !help->isVisible());
        QTRY_VERIFY(!window->findChild<QuorvelDialog *>(QStringLiteral("directoryMigrationDialog")));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!window->findChild<QuorvelDialog *>(QStringLiteral("directoryMigrationDialog")));
        savePng(window.get(), QStringLiteral("directory_migration_running.png"));

        bookmarkDone.finish();
        QTRY_VERIFY(!row->state().isRunning());
        QVERIFY(status->isVisible() && help->isVisible() && !ring->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Updated 1 order folders and 1 clients."));
        QCOMPARE(m_world->storedPaths(),
                 QStringList{QStringLiteral("1|") + m_world->base() +
                             QStringLiteral("/disk/Orders/Acme/Acme.7/Buyer_10.00-18-03-2024")});
        savePng(window.get(), QStringLiteral("directory_migration_done.png"));
    }

    // The row is a button of the page, not a heading: named for assistive tools, its label in the body size
    // and white on the dark page, and pressed from the keyboard as well, which starts the move.
    void row_isATextButtonThatMoves()
    {
        auto script = std::make_shared<SettingsScript>();
        script->picked = m_world->base() + QStringLiteral("/disk/Orders/");
        auto window = quorvel::tests::programWindow(QSize(428, 300));
        DirectoryMigrationRow *row = showRow(window.get(), std::make_unique<ScriptedSettingsPlatform>(script));
        auto *button = row->findChild<QPushButton *>(QStringLiteral("directoryMigrationButton"));
        auto *label = row->findChild<QLabel *>(QStringLiteral("directoryMigrationLabel"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Migrate Orders directory"));
        QCOMPARE(label->text(), button->accessibleName());
        QCOMPARE(label->font().pixelSize(), AppFonts::kBodyPixels);
        QVERIFY(label->font().weight() < QFont::DemiBold);
        QCOMPARE(label->palette().color(label->foregroundRole()), AppColors::textOnDark());
        QVERIFY(button->geometry().contains(label->geometry().translated(button->pos())));
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        savePng(window.get(), QStringLiteral("directory_migration_button.png"));

        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        confirm(window.get());
        auto *status = row->findChild<QLabel *>(QStringLiteral("migrationStatus"));
        QTRY_COMPARE(status->text(), QStringLiteral("Updated 1 order folders and 1 clients."));
        QCOMPARE(script->bookmarked, QStringList{m_world->base() + QStringLiteral("/disk")});
    }

    // Without a host picker the platform's folder dialog asks, and the write test runs in the picked folder itself:
    // the move goes through end to end with POSIX paths.
    void withoutHost_thePlatformDialogPicks()
    {
        const QString picked = m_world->base() + QStringLiteral("/disk/Orders");
        QVERIFY(QDir().mkpath(picked));
        auto window = quorvel::tests::programWindow(QSize(428, 300));
        DirectoryMigrationRow *row = showRow(window.get(), nullptr);
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("directoryMigrationButton")), Qt::LeftButton);
        confirm(window.get());

        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QFileDialog *>(QStringLiteral("directoryDialog"))));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Point to the drive or folder"));
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        dialog->setDirectory(picked);
        static_cast<QDialog *>(dialog)->accept();

        auto *status = row->findChild<QLabel *>(QStringLiteral("migrationStatus"));
        QTRY_COMPARE(status->text(), QStringLiteral("Updated 1 order folders and 1 clients."));
        QCOMPARE(m_world->storedPaths(),
                 QStringList{QStringLiteral("1|") + picked + QStringLiteral("/Acme/Acme.7/Buyer_10.00-18-03-2024")});
        QCOMPARE(await(DatabaseHelper::instance().settings().getSetting(settings_keys::kDirectoryPath)),
                 std::optional(m_world->base() + QStringLiteral("/disk")));
        // The write test left nothing behind beside the copy.
        QCOMPARE(QDir(picked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Acme")});
    }

    // Page 4 places the row below the order folder name format, in the folders section.
    void optionsPage_holdsTheRow()
    {
        AppContext context(DatabaseHelper::instance());
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *page = PageRegistry::builtIn().createPage(BottomSheetNotifier::kOptions,
                                                           PageServices{context, DatabaseHelper::instance()});
        layout->addWidget(page);
        page->show();
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("section2"))
                              ->findChild<QPushButton *>(QStringLiteral("sectionHeader")),
                          Qt::LeftButton);
        auto *format = page->findChild<OrderFolderFormatSection *>();
        auto *row = page->findChild<DirectoryMigrationRow *>();
        QVERIFY(format && row);
        QTRY_VERIFY(row->isVisible());
        QTRY_VERIFY(row->mapTo(page, QPoint()).y() > format->mapTo(page, QPoint()).y() + format->height());
        savePng(window.get(), QStringLiteral("directory_migration_options_page.png"));
    }
};

QUORVEL_TEST_MAIN(TestDirectoryMigrationRow)

#include "tst_directory_migration_row.moc"
