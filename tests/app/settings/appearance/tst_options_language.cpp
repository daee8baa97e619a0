// The language chosen on the settings page switches the whole interface at once: the main screen is built anew in
// the language and the settings page opens again, its texts in the language.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/settings/appearance/appearance_section.h"
#include "app/settings/page/options_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/my_app.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "tests/support/fresh_database.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

class TestOptionsLanguage : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;

    static OptionsScreen *optionsPage(MyApp &root)
    {
        const QList<OptionsScreen *> pages = root.findChildren<OptionsScreen *>();
        return pages.isEmpty() ? nullptr : pages.last();
    }
    static void choose(OptionsScreen *page, const QString &name)
    {
        QComboBox *box = page->appearance()->languageBox();
        const int index = box->findText(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

private slots:
    void choosingALanguage_switchesTheOpenPage()
    {
        QTemporaryDir folder;
        engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
        engine::Preferences::setInstanceForTests(&preferences);
        DropZoneManager::instance().resetForTests();
        m_database.open(QStringLiteral("language"));
        S::load(QStringLiteral("en"));
        {
            AppContext context(DatabaseHelper::instance());
            engine::BinaryMessenger messenger;
            MyApp root(new MainScreen(context), std::nullopt, messenger);
            root.setHomeFactory([&context](QWidget *parent) { return new MainScreen(context, parent); });
            root.resize(428, 700);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            QCoreApplication::processEvents();
            context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOptions);
            OptionsScreen *page = nullptr;
            QTRY_VERIFY((page = optionsPage(root)));
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("optionsTitle"))->text(), QStringLiteral("Options"));
            QWidget *oldHome = root.home();

            choose(page, QStringLiteral("Polski"));
            QTRY_VERIFY(root.home() != oldHome);
            QTRY_VERIFY((page = optionsPage(root)) &&
                        page->findChild<QLabel *>(QStringLiteral("optionsTitle"))->text() == QStringLiteral("Opcje"));
            QCOMPARE(preferences.getString(preference_keys::kSelectedLanguage), std::optional(QStringLiteral("pl")));
            QCOMPARE(page->appearance()->languageBox()->currentText(), QStringLiteral("Polski"));
            QVERIFY(context.bottomSheet().isOpen());

            // German: the choice is stored and shown, and the page speaks German.
            choose(page, QStringLiteral("Deutsch"));
            QTRY_COMPARE(preferences.getString(preference_keys::kSelectedLanguage),
                         std::optional(QStringLiteral("de")));
            QTRY_COMPARE(root.locale(), QStringLiteral("de"));
            QTRY_VERIFY((page = optionsPage(root)) && page->isVisible());
            QCOMPARE(page->appearance()->languageBox()->currentText(), QStringLiteral("Deutsch"));
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("optionsTitle"))->text(), QStringLiteral("Optionen"));
            QVERIFY(quorvel::tests::savePngIfAsked(&root, QStringLiteral("options_language_de.png"), 900));
        }
        S::load(QStringLiteral("en"));
        engine::Preferences::setInstanceForTests(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestOptionsLanguage)

#include "tst_options_language.moc"
