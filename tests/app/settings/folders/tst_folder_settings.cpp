// The Folders card's state over a temporary database: the two switches and the subfolder list.
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/settings/folders/folder_settings.h"
#include "tests/support/await.h"
#include "tests/support/options_state_fixture.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

class TestFolderSettings : public quorvel::tests::OptionsStateFixture {
    Q_OBJECT
private slots:
    void init() { freshWorld(); }

    void switches_storeTheirValueAtOnce()
    {
        auto state = makeState();
        state->folderSettings().setOpenFolderAfterOrderCreation(false);
        state->folderSettings().setCopyConfirmationText(true);
        QTRY_COMPARE(setting(settings_keys::kOpenFolderAfterOrderCreation), std::optional(QStringLiteral("false")));
        QTRY_COMPARE(setting(settings_keys::kCopyOrderConfirmationText), std::optional(QStringLiteral("true")));
        QVERIFY(await(DatabaseHelper::instance().settings().shouldCopyOrderConfirmationText()));
    }

    void subfolders_areCleanedCappedAndStored()
    {
        store(settings_keys::kCustomDirectories, std::nullopt);
        auto state = makeState();
        using Add = FolderSettings::AddResult;
        QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("Print/Final:A,old")), Add::added);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories), std::optional(QStringLiteral("Print_Final_A_old")));
        QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("Print_Final_A_old")), Add::unchanged);
        QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("..")), Add::refused);
        QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("   ")), Add::unchanged);
        for (int i = 2; i <= 10; ++i)
            QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("F%1").arg(i)), Add::added);
        QCOMPARE(state->folderSettings().addDirectory(QStringLiteral("F11")), Add::limit);
        QCOMPARE(state->folderSettings().customDirectories().size(), 10);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories)->count(QLatin1Char(',')), 9);

        for (const QString &name : state->folderSettings().customDirectories())
            state->folderSettings().removeDirectory(name);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories), std::optional(QString()));
    }
};

QUORVEL_TEST_MAIN(TestFolderSettings)
#include "tst_folder_settings.moc"
