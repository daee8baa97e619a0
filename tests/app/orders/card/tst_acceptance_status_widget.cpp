#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/card/acceptance_status_widget.h"
#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;

Q_DECLARE_METATYPE(DateFormatOption)

namespace {
// Sent on the 31st of December 2025 at 14:05.
const QString kSent = QStringLiteral("2025-12-31T14:05:00.000");
const QDateTime kSentAt(QDate(2025, 12, 31), QTime(14, 5));
} // namespace

class TestAcceptanceStatusWidget : public QObject {
    Q_OBJECT
    ManualClock m_clock{kSentAt};
    std::unique_ptr<DateFormatPreferences> m_formats;

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
    }
    void cleanup()
    {
        m_formats.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // What the badge says, by flag, sending time and how long ago (whole 24-hour periods), in the user's pattern.
    void texts_data()
    {
        QTest::addColumn<QVariant>("sentAt");
        QTest::addColumn<int>("flag");
        QTest::addColumn<qint64>("minutesLater");
        QTest::addColumn<DateFormatOption>("pattern");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("days");
        const auto dots = DateFormatOption::dmyDots;
        const QVariant sent(kSent);
        QTest::newRow("not sent") << sent << 0 << 49LL * 60 << dots << "en" << false << ""
                                  << "";
        QTest::newRow("no date") << QVariant() << 1 << 0LL << dots << "en" << false << ""
                                 << "";
        QTest::newRow("not a date") << QVariant("wczoraj") << 1 << 0LL << dots << "en" << false << ""
                                    << "";
        QTest::newRow("23 h 59 min") << sent << 1 << 23LL * 60 + 59 << dots << "en" << true << "31.12.25, 14:05"
                                     << "";
        QTest::newRow("24 h") << sent << 1 << 24LL * 60 << dots << "en" << true << "31.12.25, 14:05"
                              << "1 day ago";
        QTest::newRow("49 h") << sent << 1 << 49LL * 60 << dots << "en" << true << "31.12.25, 14:05"
                              << "2 days ago";
        QTest::newRow("49 h, Polish") << sent << 1 << 49LL * 60 << dots << "pl" << true << "31.12.25, 14:05"
                                      << "2 dni temu";
        QTest::newRow("in the future") << sent << 1 << -3LL * 24 * 60 << dots << "en" << true << "31.12.25, 14:05"
                                       << "";
        QTest::newRow("year first") << sent << 1 << 0LL << DateFormatOption::ymdDashes << "en" << true
                                    << "25-12-31, 14:05"
                                    << "";
        QTest::newRow("blank between date and time")
            << QVariant("2025-12-31 14:05:00") << 1 << 0LL << dots << "en" << true << "31.12.25, 14:05"
            << "";
    }
    void texts()
    {
        QFETCH(QVariant, sentAt);
        QFETCH(int, flag);
        QFETCH(qint64, minutesLater);
        QFETCH(DateFormatOption, pattern);
        QFETCH(QString, language);
        QFETCH(bool, drawn);
        QFETCH(QString, date);
        QFETCH(QString, days);
        S::load(language);
        await(m_formats->setFormat(pattern));
        m_clock.m_now = kSentAt.addSecs(minutesLater * 60);
        const std::optional<QString> sent = sentAt.isNull() ? std::nullopt : std::optional(sentAt.toString());
        AcceptanceStatusWidget badge(sent, flag, false, nullptr, m_formats.get());
        const std::optional<AcceptanceStatusTexts> texts = badge.texts();
        QCOMPARE(texts.has_value(), drawn);
        QCOMPARE(badge.sizeHint().isEmpty(), !drawn);
        if (!drawn)
            return;
        QCOMPARE(texts->date, date);
        QCOMPARE(texts->days, days);
    }

    // A change of the date format is drawn at once.
    void followsTheDateFormat()
    {
        AcceptanceStatusWidget badge(kSent, 1, true, nullptr, m_formats.get());
        const int before = badge.sizeHint().width();
        await(m_formats->setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(badge.texts()->date, QStringLiteral("25-12-31, 14:05"));
        badge.setStatus(kSent, 0);
        QVERIFY(badge.sizeHint().isEmpty());
        QVERIFY(before > 0);
    }

    // The badges as they look on the card, with and without the check, in both languages.
    void shots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void shots()
    {
        QFETCH(QString, language);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        m_clock.m_now = kSentAt.addSecs(49 * 3600);
        auto window = quorvel::tests::programWindow(QSize(260, 90));
        QPalette card = window->palette();
        card.setColor(QPalette::Window, AppColors::orderCard());
        window->setPalette(card);
        window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(window.get());
        column->addWidget(new AcceptanceStatusWidget(kSent, 1, false, nullptr, m_formats.get()));
        column->addWidget(new AcceptanceStatusWidget(kSent, 1, true, nullptr, m_formats.get()));
        column->addWidget(new AcceptanceStatusWidget(kSentAt.addSecs(48 * 3600).toString(Qt::ISODate), 1, true, nullptr,
                                                     m_formats.get()));
        QTest::qWait(50);
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                    QStringLiteral("/acceptance_status_%1.png").arg(language)));
    }
};

QUORVEL_TEST_MAIN(TestAcceptanceStatusWidget)
#include "tst_acceptance_status_widget.moc"
