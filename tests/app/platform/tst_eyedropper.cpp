// The application's side of the screen eyedropper: what each answer of the host makes of the picked colour.
#include "app/platform/eyedropper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using app::SystemColorPicker;
using quorvel::tests::await;

namespace {
// A host answer that stands for the host's errors rather than a text.
const QString kAlreadyActive = QStringLiteral("<already_active>");
const QString kNoWindow = QStringLiteral("<no_window>");
} // namespace

class TestEyedropper : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;

private slots:
    void pickColor_data()
    {
        QTest::addColumn<QVariant>("answer"); // a null QVariant: the host answers null
        QTest::addColumn<QColor>("expected"); // invalid: nothing picked
        QTest::newRow("upper case") << QVariant(QStringLiteral("#1A2B3C")) << QColor(26, 43, 60);
        QTest::newRow("lower case") << QVariant(QStringLiteral("#1a2b3c")) << QColor(26, 43, 60);
        QTest::newRow("white") << QVariant(QStringLiteral("#FFFFFF")) << QColor(255, 255, 255);
        QTest::newRow("black") << QVariant(QStringLiteral("#000000")) << QColor(0, 0, 0);
        QTest::newRow("no number sign") << QVariant(QStringLiteral("1A2B3C")) << QColor();
        QTest::newRow("six characters") << QVariant(QStringLiteral("#1A2B3")) << QColor();
        QTest::newRow("eight characters") << QVariant(QStringLiteral("#1A2B3C0")) << QColor();
        QTest::newRow("not hexadecimal") << QVariant(QStringLiteral("#GG0000")) << QColor();
        QTest::newRow("a sign in a pair") << QVariant(QStringLiteral("#+F0000")) << QColor();
        QTest::newRow("null") << QVariant() << QColor();
        QTest::newRow("already active") << QVariant(kAlreadyActive) << QColor();
        QTest::newRow("no window") << QVariant(kNoWindow) << QColor();
    }
    void pickColor()
    {
        QFETCH(QVariant, answer);
        QFETCH(QColor, expected);
        int calls = 0;
        engine::MethodChannel(engine::channel_names::kEyedropper, m_messenger)
            .setMethodCallHandler([answer, &calls](engine::MethodCall call) -> QCoro::Task<QVariant> {
                ++calls;
                if (call.method != engine::channel_names::kStartEyedropper || call.arguments.isValid())
                    throw engine::MethodNotImplementedException();
                if (answer == kAlreadyActive)
                    throw engine::PlatformException(engine::channel_names::kEyedropperActiveError,
                                                    QStringLiteral("Eyedropper is already running."));
                if (answer == kNoWindow)
                    throw engine::PlatformException(engine::channel_names::kEyedropperNoWindowError,
                                                    QStringLiteral("Missing main window handle."));
                co_return answer;
            });
        const std::optional<QColor> picked = await(SystemColorPicker::pickColor(m_messenger));
        QCOMPARE(calls, 1);
        QCOMPARE(picked.has_value(), expected.isValid());
        if (picked) {
            QCOMPARE(*picked, expected);
            QCOMPARE(picked->alphaF(), 1.0);
        }
    }

    // A host without the eyedropper is a fault of the program, not a cancelled pick: it reaches the caller.
    void missingHost_reachesTheCaller()
    {
        engine::MethodChannel(engine::channel_names::kEyedropper, m_messenger).setMethodCallHandler(nullptr);
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, await(SystemColorPicker::pickColor(m_messenger)));
    }
};

QUORVEL_TEST_MAIN(TestEyedropper)

#include "tst_eyedropper.moc"
