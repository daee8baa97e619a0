// The Appearance card's state over a temporary database: the language, the goal indicators and the primary colour
// are stored at once.
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/settings/appearance/appearance_settings.h"
#include "app/settings/basics/basics_settings.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/options_state_fixture.h"
#include "tests/support/test_environment.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

class TestAppearanceSettings : public quorvel::tests::OptionsStateFixture {
    Q_OBJECT
private slots:
    void init() { freshWorld(); }

    void appearance_storesAtOnce()
    {
        engine::Preferences::instance().remove(preference_keys::kSelectedLanguage);
        auto state = makeState();
        state->appearance().loadSelectedLanguage();
        QCOMPARE(state->appearance().languageCode(), QStringLiteral("en"));
        QSignalSpy locale(&m_root, &RootNotifier::localeRequested);
        await(state->appearance().setLanguage(QStringLiteral("de")));
        QCOMPARE(engine::Preferences::instance().getString(preference_keys::kSelectedLanguage),
                 std::optional(QStringLiteral("de")));
        QCOMPARE(locale.count(), 1);
        QCOMPARE(locale.first().first().toString(), QStringLiteral("de"));

        state->appearance().setShowBadges(true);
        QTRY_COMPARE(setting(settings_keys::kShowBadges), std::optional(QStringLiteral("true")));
        await(state->appearance().loadBadgeSettings());
        QVERIFY(state->appearance().showBadges());
        state->basics().setHalfHourPricing(false);
        QTRY_COMPARE(setting(settings_keys::kUseHalfHourPricing), std::optional(QStringLiteral("false")));

        state->appearance().setPrimaryColor(QColor::fromRgba(0xFF947340));
        QCOMPARE(m_theme.primaryColor(), QColor::fromRgba(0xFF947340));
        QCOMPARE(state->appearance().primaryColor(), QColor::fromRgba(0xFF947340));
    }
};

QUORVEL_TEST_MAIN(TestAppearanceSettings)
#include "tst_appearance_settings.moc"
