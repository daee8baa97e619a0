#include "host/os/memory_display_info.h"
#include "host/window/win32_window.h"
#include "tests/support/test_environment.h"

#include <QLineEdit>
#include <QTest>

using namespace quorvel::host;

namespace {

class Window : public Win32Window {
public:
    using Win32Window::Win32Window;
    bool accept = true;
    int destroyed = 0;

protected:
    bool onCreate() override { return accept; }
    void onDestroy() override { ++destroyed; }
};

} // namespace

class TestWin32Window : public QObject {
    Q_OBJECT

private slots:
    void create_scalesOriginAndSizeToTheMonitorsDpi_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("96") << 96u << QRect(10, 10, 640, 1040);
        QTest::newRow("144") << 144u << QRect(15, 15, 960, 1560);
        QTest::newRow("120 truncates") << 120u << QRect(12, 12, 800, 1300);
        QTest::newRow("unknown counts as 96") << 0u << QRect(10, 10, 640, 1040);
    }
    void create_scalesOriginAndSizeToTheMonitorsDpi()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, rect);
        MemoryDisplayInfo display;
        display.setDpi(dpi);
        Window window(display);
        QVERIFY(window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        QCOMPARE(window.geometry(), rect);
        QCOMPARE(window.windowTitle(), QStringLiteral("quorvel"));
        QVERIFY(!window.isVisible());
    }

    void destroy_endsTheLoopOnlyWithQuitOnClose()
    {
        MemoryDisplayInfo display;
        Window window(display);
        QList<int> quits;
        window.setQuitHandler([&quits](int code) { quits.append(code); });
        window.accept = false;
        QVERIFY(!window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        QVERIFY(window.hasWindow()); // a refused window stays until it is destroyed
        window.destroyWindow();
        QCOMPARE(window.destroyed, 1);
        QVERIFY(quits.isEmpty());

        window.accept = true;
        QVERIFY(window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        window.setQuitOnClose(true);
        window.destroyWindow();
        window.destroyWindow();
        QCOMPARE(window.destroyed, 2);
        QCOMPARE(quits, QList<int>{0});
    }

    void childContent_fillsTheWindow()
    {
        MemoryDisplayInfo display;
        Window window(display);
        QVERIFY(window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        auto *child = new QWidget;
        window.setChildContent(child);
        QCOMPARE(child->parentWidget(), &window);
        QCOMPARE(child->geometry(), QRect(0, 0, 640, 1040));
        window.show();
        window.resize(428, 57);
        QTRY_COMPARE(child->geometry(), QRect(0, 0, 428, 57));
    }

    // Coming back to the window gives the keyboard to the view, but to the field inside it that had it before.
    void activation_keepsTheFocusInsideTheView()
    {
        MemoryDisplayInfo display;
        Window window(display);
        QVERIFY(window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        auto *child = new QWidget;
        child->setFocusPolicy(Qt::StrongFocus);
        auto *field = new QLineEdit(child);
        window.setChildContent(child);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), child);

        field->setFocus();
        auto *other = new QWidget;
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), field);
        delete other;
    }
};

QUORVEL_TEST_MAIN(TestWin32Window)
#include "tst_win32_window.moc"
