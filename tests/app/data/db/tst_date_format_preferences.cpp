#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using namespace quorvel::app;
using quorvel::engine::Clock;
using quorvel::engine::Preferences;
using quorvel::tests::await;

namespace {

const QString &kKey = preference_keys::kPreferredDateFormat;
const QDateTime kMarch18 = QDateTime(QDate(2024, 3, 18), QTime(14, 5));

} // namespace

class TestDateFormatPreferences : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Preferences> m_store;

    QString iniPath() const { return m_dir->filePath(QStringLiteral("preferences.ini")); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<Preferences>(iniPath());
    }

    void cleanup()
    {
        Preferences::setInstanceForTests(nullptr);
        Clock::setInstance(nullptr);
        DateFormatPreferences::instance().resetForTests();
    }

    void formatWritesEachStyleOfEachOption_data()
    {
        QTest::addColumn<DateFormatOption>("option");
        QTest::addColumn<DatePatternStyle>("style");
        QTest::addColumn<QString>("expected");
        const struct {
            DateFormatOption option;
            const char *texts[4];
        } table[] = {
            {DateFormatOption::dmyDots, {"18.03.2024", "18.03.2024 14:05", "18.03.24", "18.03.24 14:05"}},
            {DateFormatOption::dmySlashes, {"18/03/2024", "18/03/2024 14:05", "18/03/24", "18/03/24 14:05"}},
            {DateFormatOption::mdySlashes, {"03/18/2024", "03/18/2024 14:05", "03/18/24", "03/18/24 14:05"}},
            {DateFormatOption::ymdDashes, {"2024-03-18", "2024-03-18 14:05", "24-03-18", "24-03-18 14:05"}},
        };
        const struct {
            DatePatternStyle style;
            const char *name;
        } styles[] = {{DatePatternStyle::date, "date"},
                      {DatePatternStyle::dateTime, "dateTime"},
                      {DatePatternStyle::shortDate, "shortDate"},
                      {DatePatternStyle::shortDateTime, "shortDateTime"}};
        for (const auto &row : table) {
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s %s", qPrintable(optionId(row.option)), styles[i].name)
                    << row.option << styles[i].style << QString::fromLatin1(row.texts[i]);
        }
    }

    void formatWritesEachStyleOfEachOption()
    {
        QFETCH(DateFormatOption, option);
        QFETCH(DatePatternStyle, style);
        QFETCH(QString, expected);
        DateFormatPreferences preferences(m_store.get());
        await(preferences.setFormat(option));
        QCOMPARE(preferences.format(kMarch18, style), expected);
    }

    void previewSampleShowsTodayInTheOptionsPattern_data()
    {
        QTest::addColumn<DateFormatOption>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dmyDots") << DateFormatOption::dmyDots << QStringLiteral("13.12.2026");
        QTest::newRow("dmySlashes") << DateFormatOption::dmySlashes << QStringLiteral("13/12/2026");
        QTest::newRow("mdySlashes") << DateFormatOption::mdySlashes << QStringLiteral("12/13/2026");
        QTest::newRow("ymdDashes") << DateFormatOption::ymdDashes << QStringLiteral("2026-12-13");
    }

    void previewSampleShowsTodayInTheOptionsPattern()
    {
        QFETCH(DateFormatOption, option);
        QFETCH(QString, expected);
        quorvel::tests::ManualClock clock(QDateTime(QDate(2026, 12, 13), QTime(23, 59)));
        Clock::setInstance(&clock);
        QCOMPARE(previewSample(option), expected);
    }

    // The stored text as the store holds it; `stored` null means the key is absent.
    void initializeLoadsTheStoredChoice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<DateFormatOption>("expected");
        QTest::addColumn<QString>("january5");
        QTest::newRow("absent") << QString() << DateFormatOption::dmyDots << QStringLiteral("05.01.2024");
        QTest::newRow("dmyDots") << QStringLiteral("dmyDots") << DateFormatOption::dmyDots
                                 << QStringLiteral("05.01.2024");
        QTest::newRow("dmySlashes") << QStringLiteral("dmySlashes") << DateFormatOption::dmySlashes
                                    << QStringLiteral("05/01/2024");
        QTest::newRow("mdySlashes") << QStringLiteral("mdySlashes") << DateFormatOption::mdySlashes
                                    << QStringLiteral("01/05/2024");
        QTest::newRow("ymdDashes") << QStringLiteral("ymdDashes") << DateFormatOption::ymdDashes
                                   << QStringLiteral("2024-01-05");
        QTest::newRow("other letter case")
            << QStringLiteral("YmdDashes") << DateFormatOption::dmyDots << QStringLiteral("05.01.2024");
        QTest::newRow("unknown id") << QStringLiteral("isoWeek") << DateFormatOption::dmyDots
                                    << QStringLiteral("05.01.2024");
        QTest::newRow("empty text") << QStringLiteral("") << DateFormatOption::dmyDots << QStringLiteral("05.01.2024");
        QTest::newRow("pattern instead of id")
            << QStringLiteral("yyyy-MM-dd") << DateFormatOption::dmyDots << QStringLiteral("05.01.2024");
    }

    void initializeLoadsTheStoredChoice()
    {
        QFETCH(QString, stored);
        QFETCH(DateFormatOption, expected);
        QFETCH(QString, january5);
        if (!stored.isNull())
            QVERIFY(m_store->setString(kKey, stored));
        DateFormatPreferences preferences(m_store.get());
        QSignalSpy changed(&preferences, &DateFormatPreferences::changed);

        await(preferences.initialize());

        QVERIFY(preferences.isInitialized());
        QCOMPARE(preferences.option(), expected);
        QCOMPARE(preferences.format(QDateTime(QDate(2024, 1, 5), QTime(9, 30)), DatePatternStyle::date), january5);
        QCOMPARE(changed.count(), 0);
        // Whatever was stored stays as it was.
        QCOMPARE(m_store->getString(kKey), stored.isNull() ? std::nullopt : std::optional<QString>(stored));
    }

    void initializeReadsTheStoreOnlyOnce()
    {
        QVERIFY(m_store->setString(kKey, QStringLiteral("mdySlashes")));
        DateFormatPreferences preferences(m_store.get());
        await(preferences.initialize());
        QVERIFY(m_store->setString(kKey, QStringLiteral("ymdDashes")));

        await(preferences.initialize());

        QCOMPARE(preferences.option(), DateFormatOption::mdySlashes);
    }

    void formatBeforeInitializeUsesDmyDots()
    {
        QVERIFY(m_store->setString(kKey, QStringLiteral("ymdDashes")));
        DateFormatPreferences preferences(m_store.get());

        QVERIFY(!preferences.isInitialized());
        QCOMPARE(preferences.format(kMarch18, DatePatternStyle::dateTime), QStringLiteral("18.03.2024 14:05"));
    }

    void setFormatNotifiesThenStoresTheId()
    {
        DateFormatPreferences preferences(m_store.get());
        std::optional<DateFormatOption> seenByListener;
        connect(&preferences, &DateFormatPreferences::changed, this, [&] { seenByListener = preferences.option(); });

        await(preferences.setFormat(DateFormatOption::mdySlashes));

        QCOMPARE(seenByListener, DateFormatOption::mdySlashes);
        QCOMPARE(preferences.format(kMarch18, DatePatternStyle::date), QStringLiteral("03/18/2024"));
        // A later process reads the choice back from the file.
        Preferences reopened(iniPath());
        DateFormatPreferences later(&reopened);
        await(later.initialize());
        QCOMPARE(later.option(), DateFormatOption::mdySlashes);
    }

    void setFormatWithTheCurrentOptionChangesNothing()
    {
        DateFormatPreferences preferences(m_store.get());
        QSignalSpy changed(&preferences, &DateFormatPreferences::changed);

        await(preferences.setFormat(DateFormatOption::dmyDots));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!m_store->contains(kKey));

        await(preferences.setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_store->remove(kKey));
        await(preferences.setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!m_store->contains(kKey));
    }

    void setFormatFailsWhenTheStoreCannotBeWritten()
    {
        // A file where the preference file's folder should be: nothing can be written under it.
        const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Preferences unwritable(blocker + QStringLiteral("/preferences.ini"));
        DateFormatPreferences preferences(&unwritable);
        QSignalSpy changed(&preferences, &DateFormatPreferences::changed);

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(preferences.setFormat(DateFormatOption::dmySlashes)));

        QCOMPARE(preferences.option(), DateFormatOption::dmySlashes);
        QCOMPARE(changed.count(), 1);
    }

    void instanceIsOneObjectOverTheApplicationStore()
    {
        QVERIFY(m_store->setString(kKey, QStringLiteral("dmySlashes")));
        Preferences::setInstanceForTests(m_store.get());
        DateFormatPreferences &shared = DateFormatPreferences::instance();
        QCOMPARE(&DateFormatPreferences::instance(), &shared);
        QVERIFY(!shared.isInitialized());
        QCOMPARE(shared.option(), DateFormatOption::dmyDots);

        await(shared.initialize());
        QCOMPARE(shared.option(), DateFormatOption::dmySlashes);

        await(shared.setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(m_store->getString(kKey), QStringLiteral("ymdDashes"));
    }
};

QUORVEL_TEST_MAIN(TestDateFormatPreferences)
#include "tst_date_format_preferences.moc"
