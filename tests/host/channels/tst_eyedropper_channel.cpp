#include "app/platform/eyedropper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/platform/user_temp_folder.h"
#include "host/channels/eyedropper_channel.h"
#include "host/host_log.h"
#include "host/os/memory_screen_eyedropper.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTest>

using namespace quorvel;
using quorvel::tests::await;
namespace names = engine::channel_names;

namespace {

QStringList eyedropperLog()
{
    QFile file(engine::UserTempFolder::filePath(host::HostLog::kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("[Eyedropper] ")))
            lines.append(line);
    return lines;
}

} // namespace

// The host's eyedropper on its channel, over a pick of the test's own.
class TestEyedropperChannel : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<host::MemoryScreenEyedropper> m_eyedropper;
    std::unique_ptr<host::EyedropperChannel> m_channel;

    QCoro::Task<QVariant> start(const QString &method = names::kStartEyedropper)
    {
        return engine::MethodChannel(names::kEyedropper, m_messenger).invokeMethod(method);
    }

    // The error a call was refused with, as "code: message", or "not implemented".
    QString refusalOf(QCoro::Task<QVariant> call)
    {
        try {
            const QVariant answer = await(std::move(call));
            return QStringLiteral("answered ") + answer.toString();
        } catch (const engine::MethodNotImplementedException &) {
            return QStringLiteral("not implemented");
        } catch (const engine::PlatformException &error) {
            return error.code() + QStringLiteral(": ") + error.message();
        }
    }

private slots:
    void init()
    {
        QFile::remove(engine::UserTempFolder::filePath(host::HostLog::kFileName));
        m_eyedropper = std::make_unique<host::MemoryScreenEyedropper>();
        m_channel = std::make_unique<host::EyedropperChannel>(m_messenger, *m_eyedropper);
    }
    void cleanup()
    {
        m_channel.reset();
        QVERIFY(!m_eyedropper->isActive());
        m_eyedropper.reset();
    }

    // A picked pixel answers "#RRGGBB" in upper-case digits, which the application reads back as the same colour; a
    // cancelled pick answers null.
    void pick_data()
    {
        QTest::addColumn<QColor>("picked"); // invalid: cancelled
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("pure red") << QColor(255, 0, 0) << QVariant(QStringLiteral("#FF0000"));
        QTest::newRow("letters and digits") << QColor(0x1A, 0x2B, 0x3C) << QVariant(QStringLiteral("#1A2B3C"));
        QTest::newRow("small values keep two digits") << QColor(1, 2, 10) << QVariant(QStringLiteral("#01020A"));
        QTest::newRow("black") << QColor(0, 0, 0) << QVariant(QStringLiteral("#000000"));
        QTest::newRow("white") << QColor(255, 255, 255) << QVariant(QStringLiteral("#FFFFFF"));
        QTest::newRow("cancelled") << QColor() << QVariant();
    }
    void pick()
    {
        QFETCH(QColor, picked);
        QFETCH(QVariant, answer);
        auto call = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        m_eyedropper->finish(picked.isValid() ? std::optional<QColor>(picked) : std::nullopt);
        const QVariant answered = await(std::move(call));
        QCOMPARE(answered, answer);

        // The application's client reads the same answer as the picked colour.
        auto client = app::SystemColorPicker::pickColor(m_messenger);
        QTRY_VERIFY(m_eyedropper->isActive());
        m_eyedropper->finish(picked.isValid() ? std::optional<QColor>(picked) : std::nullopt);
        const std::optional<QColor> read = await(std::move(client));
        QCOMPARE(read.has_value(), picked.isValid());
        if (read)
            QCOMPARE(read->rgb(), picked.rgb());
    }

    // One pick at a time: a second start while one runs is refused and leaves the running one alone, which still
    // gets its answer; once it has ended, a start is accepted again.
    void secondStart_isRefused()
    {
        auto first = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        QCOMPARE(refusalOf(start()), QStringLiteral("already_active: Eyedropper is already running."));
        QCOMPARE(m_eyedropper->startCount(), 1);
        QVERIFY(m_eyedropper->isActive());
        m_eyedropper->finish(QColor(0, 128, 255));
        QCOMPARE(await(std::move(first)), QVariant(QStringLiteral("#0080FF")));

        auto again = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        QCOMPARE(m_eyedropper->startCount(), 2);
        m_eyedropper->cancel();
        QCOMPARE(await(std::move(again)), QVariant());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another method") << "stop" << true << "not implemented";
        QTest::newRow("no window for a pick") << "start" << false << "no_window: Missing main window handle.";
    }
    void refusals()
    {
        QFETCH(QString, method);
        QFETCH(bool, available);
        QFETCH(QString, refusal);
        m_eyedropper->setAvailable(available);
        QCOMPARE(refusalOf(start(method)), refusal);
        QCOMPARE(m_eyedropper->startCount(), 0);
        QVERIFY(!m_eyedropper->isActive());
    }

    // The host letting go of the channel ends a pick that still runs; its call is answered with null.
    void channelGone_cancelsThePick()
    {
        auto call = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        m_channel.reset();
        QVERIFY(!m_eyedropper->isActive());
        QCOMPARE(await(std::move(call)), QVariant());
    }

    // Each start, refusal and answer leaves its line in the host log.
    void steps_areLogged()
    {
        auto call = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        refusalOf(start());
        m_eyedropper->finish(QColor(Qt::red));
        await(std::move(call));
        auto cancelled = start();
        QTRY_VERIFY(m_eyedropper->isActive());
        m_eyedropper->cancel();
        await(std::move(cancelled));
        m_eyedropper->setAvailable(false);
        refusalOf(start());
        QCOMPARE(eyedropperLog(), QStringList({QStringLiteral("[Eyedropper] Start accepted"),
                                               QStringLiteral("[Eyedropper] Start rejected: active"),
                                               QStringLiteral("[Eyedropper] Completion success"),
                                               QStringLiteral("[Eyedropper] Start accepted"),
                                               QStringLiteral("[Eyedropper] Completion canceled"),
                                               QStringLiteral("[Eyedropper] Start rejected: no window")}));
    }
};

QUORVEL_TEST_MAIN(TestEyedropperChannel)
#include "tst_eyedropper_channel.moc"
