#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/floating_buttons/button_check_row.h"
#include "app/shell/floating_buttons/button_list_dialog.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

using namespace quorvel;
using app::ButtonListDialog;
using app::ButtonStateNotifier;

class TestButtonListDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<app::AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

private slots:
    void init()
    {
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_preferences->clear();
        engine::Preferences::setInstanceForTests(m_preferences.get());
        m_context = std::make_unique<app::AppContext>(app::DatabaseHelper::instance());
        m_window = tests::programWindow(QSize(428, 700));
    }

    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Preferences::setInstanceForTests(nullptr);
        m_preferences.reset();
        app::S::load(QStringLiteral("en"));
    }

    void rows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("close");
        QTest::newRow("English") << "en" << QList<int>{0, 2, 5, 7, 8, 9, 10} << "Manage Buttons"
                                 << "Close";
        QTest::newRow("Polish") << "pl" << QList<int>{0, 2, 5, 6, 7, 8, 9, 10} << "Zarządzaj przyciskami"
                                << "Zamknij";
    }

    void rows()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, ids);
        QFETCH(QString, title);
        QFETCH(QString, close);
        app::S::load(language);
        ButtonListDialog *dialog = app::showButtonListDialog(m_window.get());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->listedIds(), ids);
        QCOMPARE(qobject_cast<QLabel *>(dialog->title())->text(), title);
        const auto actions = dialog->findChildren<app::QuorvelDialogAction *>();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0)->text(), close);
        QVERIFY(!actions.at(0)->isFilled());
        for (int id : ids) {
            QCOMPARE(dialog->row(id)->text(), ButtonStateNotifier::getTranslatedDescription(nullptr, id));
            QCOMPARE(dialog->row(id)->isChecked(), id == 0);
            QVERIFY(dialog->row(id)->isEnabled());
        }
        QTest::qWait(20);
        m_window->grab().save(QDir::tempPath() + QStringLiteral("/button_list_dialog_%1.png").arg(language));
        actions.at(0)->click();
        QTRY_VERIFY(!m_window->findChild<ButtonListDialog *>());
    }

    void tickingARow_togglesTheButton()
    {
        ButtonStateNotifier &state = m_context->buttonState();
        ButtonListDialog dialog(state, m_window.get());
        dialog.open();
        QTest::mouseClick(dialog.row(7), Qt::LeftButton);
        QVERIFY(state.isButtonVisible(7));
        QVERIFY(dialog.row(7)->isChecked());
        QCOMPARE(m_preferences->getBool(QStringLiteral("button_visibility_7")), std::optional(true));
        QTest::mouseClick(dialog.row(0), Qt::LeftButton);
        QVERIFY(!state.isButtonVisible(0));
        // A change made elsewhere shows at once.
        state.toggleButtonVisibility(7, false);
        QVERIFY(!dialog.row(7)->isChecked());
    }

    void followsTheHolder()
    {
        ButtonStateNotifier state(*m_preferences);
        ButtonListDialog dialog(state, m_window.get());
        // Not manageable: shown, disabled, and a click changes nothing.
        QVERIFY(!dialog.row(0)->isEnabled());
        QTest::mouseClick(dialog.row(0), Qt::LeftButton);
        QVERIFY(state.isButtonVisible(0));
        QVERIFY(dialog.row(0)->isChecked());
        // Excluded ids leave the list; the others stay.
        state.setButtonExcluded(2, true);
        QCOMPARE(dialog.listedIds(), (QList<int>{0, 1, 3, 4, 5, 7, 8, 9, 10}));
        state.setButtonManageable(0);
        QVERIFY(dialog.row(0)->isEnabled());
    }

    void noRoot_opensNothing()
    {
        m_context.reset();
        QVERIFY(!app::showButtonListDialog(m_window.get()));
    }
};

QUORVEL_TEST_MAIN(TestButtonListDialog)
#include "tst_button_list_dialog.moc"
