#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/color_picker_channel.h"
#include "host/os/memory_color_dialog.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <QWidget>

using namespace quorvel;
using quorvel::tests::await;
namespace names = engine::channel_names;

// The host's colour dialog on its channel, over a dialog of the test's own.
class TestColorPickerChannel : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    QWidget m_owner;
    host::MemoryColorDialog m_dialog;
    host::ColorPickerChannel m_channel{m_messenger, m_dialog, &m_owner};

    QVariant invoke(const QString &method)
    {
        return await(engine::MethodChannel(names::kColorPicker, m_messenger).invokeMethod(method));
    }

private slots:
    // The chosen colour answers its three components as numbers, a cancelled dialog null; the dialog is modal to
    // the owner window.
    void pickScreenColor_data()
    {
        QTest::addColumn<QColor>("chosen"); // invalid: cancelled
        QTest::addColumn<QVariant>("answer");
        QVariantMap red;
        red.insert(names::kRedAnswer, 255);
        red.insert(names::kGreenAnswer, 0);
        red.insert(names::kBlueAnswer, 0);
        QVariantMap mixed;
        mixed.insert(names::kRedAnswer, 18);
        mixed.insert(names::kGreenAnswer, 52);
        mixed.insert(names::kBlueAnswer, 86);
        QTest::newRow("pure red") << QColor(255, 0, 0) << QVariant(red);
        QTest::newRow("mixed") << QColor(18, 52, 86) << QVariant(mixed);
        QTest::newRow("chosen in another colour model") << QColor(18, 52, 86).toHsv() << QVariant(mixed);
        QTest::newRow("cancelled") << QColor() << QVariant();
    }
    void pickScreenColor()
    {
        QFETCH(QColor, chosen);
        QFETCH(QVariant, answer);
        m_dialog.addChoice(chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt);
        const int opened = m_dialog.opened();
        const QVariant answered = invoke(names::kPickScreenColor);
        QCOMPARE(answered, answer);
        if (answered.isValid()) {
            const QVariantMap components = answered.toMap();
            for (const QVariant &component : components)
                QCOMPARE(component.typeId(), QMetaType::Int);
        }
        QCOMPARE(m_dialog.opened(), opened + 1);
        QCOMPARE(m_dialog.lastOwner(), &m_owner);
    }

    void otherMethods_areNotImplemented()
    {
        const int opened = m_dialog.opened();
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException, invoke(QStringLiteral("pickColor")));
        QCOMPARE(m_dialog.opened(), opened);
    }
};

QUORVEL_TEST_MAIN(TestColorPickerChannel)
#include "tst_color_picker_channel.moc"
