#include "app/data/db/preference_keys.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace quorvel::app;
using quorvel::engine::Preferences;

namespace {
const QColor kDefault = QColor::fromRgba(0xFF60827D);
} // namespace

class TestThemeNotifier : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Preferences> m_store;

    // A notifier over the test's store whose posted load has run.
    std::unique_ptr<ThemeNotifier> loadedNotifier()
    {
        auto theme = std::make_unique<ThemeNotifier>(m_store.get());
        QCoreApplication::sendPostedEvents(theme.get());
        return theme;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<Preferences>(m_dir->filePath(QStringLiteral("preferences.ini")));
    }

    void cleanup() { AppColors::setThemeLookup({}); }

    void colorToHexPadsToEightUpperCaseDigits_data()
    {
        QTest::addColumn<QRgb>("argb");
        QTest::addColumn<QString>("hex");
        QTest::newRow("default") << QRgb(0xFF60827D) << QStringLiteral("FF60827D");
        QTest::newRow("leading zero kept") << QRgb(0x0A0B0C0D) << QStringLiteral("0A0B0C0D");
        QTest::newRow("all zero") << QRgb(0x00000000) << QStringLiteral("00000000");
        QTest::newRow("letters upper case") << QRgb(0xFFABCDEF) << QStringLiteral("FFABCDEF");
    }

    void colorToHexPadsToEightUpperCaseDigits()
    {
        QFETCH(QRgb, argb);
        QFETCH(QString, hex);
        QCOMPARE(ThemeNotifier::colorToHex(QColor::fromRgba(argb)), hex);
        QCOMPARE(ThemeNotifier::colorFromHex(hex), std::optional<QColor>(QColor::fromRgba(argb)));
    }

    void storedColourIsLoadedOrIgnored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QColor>>("expected"); // nothing: the value is ignored
        QTest::newRow("upper case") << QStringLiteral("FF112233") << std::optional(QColor::fromRgba(0xFF112233));
        QTest::newRow("lower case") << QStringLiteral("ff60827d") << std::optional(kDefault);
        QTest::newRow("mixed case, alpha") << QStringLiteral("0aBbCc0D") << std::optional(QColor::fromRgba(0x0ABBCC0D));
        QTest::newRow("six digits") << QStringLiteral("112233") << std::optional<QColor>();
        QTest::newRow("nine digits") << QStringLiteral("FF1122334") << std::optional<QColor>();
        QTest::newRow("empty") << QString() << std::optional<QColor>();
        QTest::newRow("not hexadecimal") << QStringLiteral("FF11223G") << std::optional<QColor>();
        QTest::newRow("signed pair") << QStringLiteral("-1112233") << std::optional<QColor>();
        QTest::newRow("blank pair") << QStringLiteral(" 1112233") << std::optional<QColor>();
        QTest::newRow("non-ASCII digit") << QStringLiteral("FF11223\u0663") << std::optional<QColor>();
    }

    void storedColourIsLoadedOrIgnored()
    {
        QFETCH(QString, stored);
        QFETCH(std::optional<QColor>, expected);
        QVERIFY(m_store->setString(preference_keys::kPrimaryColor, stored));

        auto theme = std::make_unique<ThemeNotifier>(m_store.get());
        QSignalSpy spy(theme.get(), &ThemeNotifier::changed);
        QCOMPARE(theme->primaryColor(), kDefault); // the load has not run yet
        QCoreApplication::sendPostedEvents(theme.get());

        QCOMPARE(theme->primaryColor(), expected.value_or(kDefault));
        QCOMPARE(spy.count(), expected ? 1 : 0);
        QCOMPARE(m_store->getString(preference_keys::kPrimaryColor), std::optional(stored)); // never rewritten
    }

    void noStoredColourKeepsTheDefaultSilently()
    {
        ThemeNotifier theme(m_store.get());
        QSignalSpy spy(&theme, &ThemeNotifier::changed);
        QCoreApplication::sendPostedEvents(&theme);
        QCOMPARE(theme.primaryColor(), kDefault);
        QCOMPARE(spy.count(), 0);
    }

    void setPrimaryColorNotifiesWithTheNewColourThenStoresIt()
    {
        auto theme = loadedNotifier();
        const QColor picked = QColor::fromRgba(0x0A0B0C0D);
        QList<QColor> seen;
        connect(theme.get(), &ThemeNotifier::changed, this, [&] { seen << theme->primaryColor(); });

        theme->setPrimaryColor(picked);

        QCOMPARE(seen, QList<QColor>{picked});
        QCOMPARE(m_store->getString(preference_keys::kPrimaryColor), std::optional(QStringLiteral("0A0B0C0D")));
        // The next run starts from the stored colour.
        QVERIFY(quorvel::tests::await(m_store->flush()));
        Preferences reopened(m_store->filePath());
        ThemeNotifier next(&reopened);
        QCoreApplication::sendPostedEvents(&next);
        QCOMPARE(next.primaryColor(), picked);
    }

    void appColorsFollowTheRootsNotifier()
    {
        QCOMPARE(AppColors::primary(), kDefault); // no root yet

        auto theme = loadedNotifier();
        AppColors::setThemeLookup([&theme] { return theme.get(); });
        theme->setPrimaryColor(QColor::fromRgba(0xFF123456));
        QCOMPARE(AppColors::primary(), QColor::fromRgba(0xFF123456));

        AppColors::setThemeLookup([] { return static_cast<ThemeNotifier *>(nullptr); });
        QCOMPARE(AppColors::primary(), kDefault);
        AppColors::setThemeLookup({});
        QCOMPARE(AppColors::primary(), kDefault);
    }
};

QUORVEL_TEST_MAIN(TestThemeNotifier)
#include "tst_theme_notifier.moc"
