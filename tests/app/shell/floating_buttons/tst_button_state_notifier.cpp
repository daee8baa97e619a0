#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace quorvel;
using app::ButtonStateNotifier;
using app::DragButtonsVisibilityNotifier;

class TestButtonStateNotifier : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<engine::Preferences> m_preferences;

private slots:
    void init()
    {
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_preferences->clear();
    }

    void cleanup()
    {
        engine::Preferences::setInstanceForTests(nullptr);
        m_preferences.reset();
    }

    void firstStart_writesAllElevenFlags()
    {
        ButtonStateNotifier state(*m_preferences);
        QCOMPARE(m_preferences->keys().size(), ButtonStateNotifier::kButtonCount);
        for (int id = 0; id < ButtonStateNotifier::kButtonCount; ++id) {
            QCOMPARE(m_preferences->getBool(QStringLiteral("button_visibility_%1").arg(id)), std::optional(id == 0));
            QCOMPARE(state.isButtonVisible(id), id == 0);
            QCOMPARE(state.isButtonManageable(id), id != 0);
            QVERIFY(!state.isButtonExcluded(id));
        }
    }

    void laterStart_readsTheFlagsAndWritesNothing()
    {
        m_preferences->setBool(QStringLiteral("button_visibility_0"), false);
        m_preferences->setBool(QStringLiteral("button_visibility_5"), true);
        QSignalSpy writes(m_preferences.get(), &engine::Preferences::changed);
        ButtonStateNotifier state(*m_preferences);
        QCOMPARE(writes.size(), 0);
        QCOMPARE(m_preferences->keys().size(), 2);
        QVERIFY(!state.isButtonVisible(0));
        QVERIFY(!state.isButtonVisible(3)); // missing: its default
        QVERIFY(state.isButtonVisible(5));
    }

    void toggle_storesManageableButtonsOnly()
    {
        ButtonStateNotifier state(*m_preferences);
        QSignalSpy changed(&state, &ButtonStateNotifier::changed);
        state.toggleButtonVisibility(0, false); // not manageable yet
        QVERIFY(state.isButtonVisible(0));
        QCOMPARE(changed.size(), 0);
        state.toggleButtonVisibility(7, true);
        QVERIFY(state.isButtonVisible(7));
        QCOMPARE(m_preferences->getBool(QStringLiteral("button_visibility_7")), std::optional(true));
        QCOMPARE(changed.size(), 1);
        state.setButtonManageable(0);
        state.toggleButtonVisibility(0, false);
        QCOMPARE(m_preferences->getBool(QStringLiteral("button_visibility_0")), std::optional(false));
        // Out of range: nothing.
        state.toggleButtonVisibility(11, true);
        state.setButtonExcluded(-1, true);
        QVERIFY(!state.isButtonVisible(11));
        QVERIFY(!state.isButtonExcluded(-1));
    }

    void context_configuresTheHolder()
    {
        engine::Preferences::setInstanceForTests(m_preferences.get());
        app::AppContext context{app::DatabaseHelper::instance()};
        ButtonStateNotifier &state = context.buttonState();
        QCOMPARE(&state, &context.buttonState());
        for (int id = 0; id < ButtonStateNotifier::kButtonCount; ++id) {
            QCOMPARE(state.isButtonExcluded(id), id == 1 || id == 3 || id == 4);
            QVERIFY(state.isButtonManageable(id));
        }
        QCOMPARE(&context.dragButtonsVisibility(), &context.dragButtonsVisibility());
        QVERIFY(context.dragButtonsVisibility().areVisible());
    }

    void description_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("polish");
        QTest::newRow("0") << 0 << "Add New Order"
                           << "Dodaj nowe zlecenie";
        QTest::newRow("2") << 2 << "Order List"
                           << "Lista zleceń";
        QTest::newRow("5") << 5 << "Client Profile"
                           << "Profil klienta";
        QTest::newRow("6") << 6 << "Text Cleaner"
                           << "Czyściciel tekstu";
        QTest::newRow("7") << 7 << "DPI Calculator"
                           << "Kalkulator DPI";
        QTest::newRow("8") << 8 << "Popular Formats"
                           << "Popularne formaty";
        QTest::newRow("9") << 9 << "Reference Board"
                           << "Tablica inspiracji";
        QTest::newRow("10") << 10 << "Color Sampler"
                            << "Próbnik kolorów";
        QTest::newRow("1") << 1 << "Unknown button"
                           << "Nieznany przycisk";
        QTest::newRow("4") << 4 << "Unknown button"
                           << "Nieznany przycisk";
        QTest::newRow("12") << 12 << "Unknown button"
                            << "Nieznany przycisk";
    }

    void description()
    {
        QFETCH(int, id);
        QFETCH(QString, english);
        QFETCH(QString, polish);
        app::S::load(QStringLiteral("en"));
        QCOMPARE(ButtonStateNotifier::getTranslatedDescription(nullptr, id), english);
        app::S::load(QStringLiteral("pl"));
        QCOMPARE(ButtonStateNotifier::getTranslatedDescription(nullptr, id), polish);
        app::S::load(QStringLiteral("en"));
    }

    void visibility_followsTheOwners()
    {
        DragButtonsVisibilityNotifier visibility;
        QSignalSpy changed(&visibility, &DragButtonsVisibilityNotifier::changed);
        QObject menu;
        QObject game;
        visibility.hide(&menu);
        QVERIFY(!visibility.areVisible());
        // Announced after the call, not from inside it.
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE(changed.size(), 1);

        visibility.hide(&menu); // again: nothing new
        visibility.show(&game); // not hiding: nothing
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!visibility.isNotificationScheduled());

        visibility.hide(&game);
        QTRY_COMPARE(changed.size(), 2);
        visibility.show(&menu);
        QTRY_COMPARE(changed.size(), 3);
        QVERIFY(!visibility.areVisible()); // the game still hides them
        visibility.show(&game);
        QVERIFY(visibility.areVisible());
        QTRY_COMPARE(changed.size(), 4);
    }

    void visibility_coalescesAndDropsAfterDispose()
    {
        DragButtonsVisibilityNotifier visibility;
        QSignalSpy changed(&visibility, &DragButtonsVisibilityNotifier::changed);
        QObject a;
        QObject b;
        visibility.hide(&a);
        visibility.hide(&b);
        QVERIFY(visibility.isNotificationScheduled());
        QTRY_COMPARE(changed.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);

        visibility.show(&a);
        visibility.dispose();
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        visibility.show(&b);
        QVERIFY(visibility.areVisible());
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
    }
};

QUORVEL_TEST_MAIN(TestButtonStateNotifier)
#include "tst_button_state_notifier.moc"
