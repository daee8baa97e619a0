#include "app/data/db/database_helper.h"
#include "app/orders/add_correction/add_correction_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/page_registry.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {
QCoro::Task<> nothing()
{
    co_return;
}
} // namespace

class TestAddCorrectionScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }

    // The page holds nothing and points no drop zone.
    void page_isEmpty()
    {
        DropZoneManager::instance().resetForTests();
        DropZoneManager::instance().setActive(DropZoneManager::kCommandCenter);
        AppContext context(DatabaseHelper::instance());
        const PageServices services{context, DatabaseHelper::instance()};
        std::unique_ptr<QWidget> page(
            PageRegistry::builtIn().createPage(BottomSheetNotifier::kAddCorrection, services));
        QVERIFY(qobject_cast<AddCorrectionScreen *>(page.get()));
        QVERIFY(page->children().isEmpty());
        QVERIFY(!page->layout());
        QCOMPARE(DropZoneManager::instance().stack(), QStringList{DropZoneManager::kCommandCenter});
    }

    // Opened from the main screen it is an empty sheet; closing it reloads both dashboards, as any page does.
    void openAndClose_likeAnyPage()
    {
        QTemporaryDir folder;
        engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
        engine::Preferences::setInstanceForTests(&preferences);
        DatabaseHelper::instance().setDatabasePath(folder.filePath(QStringLiteral("db")));
        DropZoneManager::instance().resetForTests();
        AppContext context(DatabaseHelper::instance());
        MainScreen::Hooks hooks;
        hooks.persistActiveSession = nothing;
        auto screen = std::make_unique<MainScreen>(context, hooks);
        screen->resize(428, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QCoreApplication::processEvents();
        const int statistics = screen->state()->statisticsReloadCount();
        const int commandCenter = screen->state()->commandCenterReloadCount();

        context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kAddCorrection);
        BottomSheet *sheet = BottomSheet::openOn(screen->state());
        QVERIFY(sheet);
        QVERIFY(qobject_cast<AddCorrectionScreen *>(sheet->page()));
        QVERIFY(context.bottomSheet().isOpen());
        QTRY_COMPARE(sheet->geometry().bottom(), 699);
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_correction_page.png")));

        QVERIFY(screen->state()->pop());
        QTRY_VERIFY(!context.bottomSheet().isOpen());
        QCOMPARE(screen->state()->statisticsReloadCount(), statistics + 1);
        QCOMPARE(screen->state()->commandCenterReloadCount(), commandCenter + 1);
        screen.reset();
        engine::Preferences::setInstanceForTests(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestAddCorrectionScreen)
#include "tst_add_correction_screen.moc"
