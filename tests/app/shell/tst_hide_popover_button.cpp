#include "app/shell/hide_popover_button.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

using namespace quorvel;
using app::HidePopoverButton;

namespace {

QCoro::Task<QVariant> recordCall(QStringList *calls, engine::MethodCall call)
{
    calls->append(call.method);
    co_return QVariant();
}

} // namespace

class TestHidePopoverButton : public QObject {
    Q_OBJECT

private slots:
    void bar_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRectF>("bar");
        QTest::newRow("219 px high") << QSize(428, 219) << QRectF();
        QTest::newRow("220 px high") << QSize(428, 220) << QRectF(107, 206, 214, 7);
        QTest::newRow("standard window") << QSize(428, 700) << QRectF(107, 686, 214, 7);
    }

    void bar()
    {
        QFETCH(QSize, window);
        QFETCH(QRectF, bar);
        QCOMPARE(HidePopoverButton::barRect(QSizeF(window)), bar);
    }

    // A left click on the bar asks the host and ends at the bar, a double click too; any other click reaches the
    // widget beneath.
    void clickOnTheBar_asksTheHostAndEndsThere()
    {
        engine::BinaryMessenger messenger;
        engine::MethodChannel host(HidePopoverButton::kChannel, messenger);
        QStringList calls;
        host.setMethodCallHandler([&calls](engine::MethodCall call) { return recordCall(&calls, call); });
        QWidget root;
        root.resize(428, 700);
        auto *beneath = new QPushButton(&root);
        beneath->setGeometry(root.rect());
        auto *handle = new HidePopoverButton(messenger, &root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(handle->geometry(), root.rect());
        QSignalSpy clicks(beneath, &QPushButton::clicked);

        QSignalSpy pressed(beneath, &QPushButton::pressed);
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(214, 689));
        QTRY_COMPARE(calls, QStringList{HidePopoverButton::kMethod});
        QCOMPARE(pressed.size(), 0);
        QCOMPARE(clicks.size(), 0);

        // Beside the bar, above it, or with the secondary button: only the widget beneath.
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(100, 689));
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(214, 684));
        QTest::mouseClick(root.windowHandle(), Qt::RightButton, {}, QPoint(214, 689));
        QCoreApplication::processEvents();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(pressed.size(), 2); // a button takes no press of the secondary button
        QCOMPARE(clicks.size(), 2);

        // A double click on the bar is two clicks, each asking the host, and none reaches the widget beneath.
        const qsizetype pressedBefore = pressed.size();
        QTest::mouseDClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(214, 689), 800);
        QTRY_COMPARE(calls.size(), 3);
        QCOMPARE(pressed.size(), pressedBefore);
        QCOMPARE(clicks.size(), 2);

        root.grab().save(QDir::tempPath() + QStringLiteral("/hide_popover_button.png"));
    }

    // The handle lies over the whole window, so it takes part in every repaint of it; a repaint of any strip leaves
    // the pixels a whole repaint leaves there, the bar's shadow to its last row included.
    void aRepaintOfAStrip_drawsWhatAWholeRepaintDraws_data()
    {
        QTest::addColumn<QRect>("strip");
        QTest::newRow("the timer's time, far from the bar") << QRect(150, 10, 20, 26);
        QTest::newRow("the shadow's last row") << QRect(100, 694, 300, 1);
        QTest::newRow("across the bar's end") << QRect(300, 680, 30, 20);
    }

    void aRepaintOfAStrip_drawsWhatAWholeRepaintDraws()
    {
        QFETCH(QRect, strip);
        engine::BinaryMessenger messenger;
        HidePopoverButton handle(messenger);
        handle.resize(428, 700);
        QImage whole(handle.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        handle.render(&whole, QPoint(), QRegion(), QWidget::RenderFlags());
        QImage part(handle.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        handle.render(&part, strip.topLeft(), QRegion(strip), QWidget::RenderFlags());
        QCOMPARE(part.copy(strip), whole.copy(strip));
    }

    void lowWindow_hasNoBar()
    {
        engine::BinaryMessenger messenger;
        engine::MethodChannel host(HidePopoverButton::kChannel, messenger);
        QStringList calls;
        host.setMethodCallHandler([&calls](engine::MethodCall call) { return recordCall(&calls, call); });
        QWidget root;
        root.resize(428, 219);
        auto *handle = new HidePopoverButton(messenger, &root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(handle->barRect().isEmpty());
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(214, 208));
        QCoreApplication::processEvents();
        QVERIFY(calls.isEmpty());
        // Taller again: the bar follows the window.
        root.resize(428, 220);
        QTRY_COMPARE(handle->barRect(), QRectF(107, 206, 214, 7));
    }

    void noHost_leavesTheWindowAsItIs()
    {
        engine::BinaryMessenger messenger;
        QWidget root;
        root.resize(428, 700);
        new HidePopoverButton(messenger, &root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(214, 689));
        QCoreApplication::processEvents();
        QVERIFY(root.isVisible());
    }
};

QUORVEL_TEST_MAIN(TestHidePopoverButton)
#include "tst_hide_popover_button.moc"
