#include "app/core/detached_task.h"
#include "app/orders/files_panel/order_file_list.h"
#include "app/platform/quick_look_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "host/channels/quick_look_channel.h"
#include "host/os/qt_display_info.h"
#include "host/os/xdg_thumbnails.h"
#include "host/window/quick_look_window.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::await;
using quorvel::tests::HostPanel;
using quorvel::tests::X11Program;
namespace names = engine::channel_names;

namespace {

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

// Whether the screen shows this colour anywhere in the rectangle.
bool showsColour(const QRect &rect, const QColor &colour)
{
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (line[x] == colour.rgb())
                return true;
        }
    }
    return false;
}

QCoro::Task<> askForPreview(app::QuickLookService &service, QString path)
{
    co_await service.previewFile(std::move(path));
}

// The open preview window of this process, if there is one.
QWidget *openPreview()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("quickLookPreview") && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

// The quick-look preview as a user meets it on a real X server: the window comes up centred and in front, and Space
// typed into it closes it, which the application hears once.
class TestQuickLookPreview : public QObject {
    Q_OBJECT

private slots:
    void space_closesThePreview()
    {
        QTemporaryDir place;
        const QString picture = place.filePath(QStringLiteral("mockup.png"));
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor(0x2d, 0x6c, 0xdf));
        QPainter(&image).fillRect(40, 40, 120, 80, QColor(0xff, 0xc1, 0x07));
        QVERIFY(image.save(picture));

        engine::BinaryMessenger messenger;
        QtDisplayInfo display;
        int closed = 0;
        engine::MethodChannel(names::kQuickLook, messenger, engine::MethodChannel::End::application)
            .setMethodCallHandler([&closed](const engine::MethodCall &call) {
                closed += call.method == names::kPreviewClosed;
                return nothing();
            });
        QuickLookChannel channel(messenger, nullptr, display, XdgThumbnails::thumbnailFor);
        QVariantMap arguments;
        arguments.insert(names::kPathArgument, picture);
        await(engine::MethodChannel(names::kQuickLook, messenger).invokeMethod(names::kPreviewFile, arguments));

        QWidget *window = channel.quickLook()->previewWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString id = QString::number(window->winId());
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::geometryOf(id), QuickLookWindow::previewRect(display.primaryWorkArea()),
                                  5000);
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 20000);
        // On the screen: the picture's blue shows somewhere in the window.
        const QRect frame = X11Program::geometryOf(id);
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(frame, QColor(0x2d, 0x6c, 0xdf)), 20000);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                                                         QStringLiteral("/quick_look_x11.png")));

        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        QTRY_COMPARE_WITH_TIMEOUT(closed, 1, 20000);
        QVERIFY(!channel.quickLook()->isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(
            xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(QCoreApplication::applicationPid())}),
            QString(), 5000);
        // Once: every event of the closing is handled, and a call sent after them reaches the application after
        // anything the closing sent it.
        X11Program::sync();
        await(engine::MethodChannel(names::kQuickLook, messenger, engine::MethodChannel::End::host)
                  .invokeMethod(QStringLiteral("afterClosing")));
        QCOMPARE(closed, 1);
    }

    // Space on a row of the files panel opens the preview, Space in the preview closes it, and the keyboard is the
    // panel's again: the next arrow moves the selection in the list.
    void closing_givesTheKeyboardBackToThePanel()
    {
        QTemporaryDir place;
        app::OrderFileEntries entries;
        for (const QString &name : {QStringLiteral("brief.txt"), QStringLiteral("notes.txt")}) {
            QFile file(place.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the client's words\n");
            entries.append({file.fileName(), name, false, file.size()});
        }

        HostPanel panel;
        std::unique_ptr<app::QuickLookService> quickLook;
        QPointer<app::OrderFileList> list;
        panel.buildView = [&](QWidget *view) {
            quickLook = std::make_unique<app::QuickLookService>(panel.messenger);
            list = new app::OrderFileList(view);
            (new QVBoxLayout(view))->addWidget(list);
            list->setEntries(entries);
            list->setSelection(0);
            QObject::connect(list, &app::OrderFileList::previewRequested, list,
                             [&quickLook](const QString &path) { app::runDetached(askForPreview(*quickLook, path)); });
        };
        QVERIFY(panel.create());
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(panel.window.get()));
        const QString panelId = QString::number(panel.window->winId());
        // A window that the window manager has only just mapped may miss a first request: ask until it is active.
        const auto activated = [](QWidget *window) {
            const QString id = QString::number(window->winId());
            if (X11Program::activeWindow() != id)
                xdotool({QStringLiteral("windowactivate"), id});
            return X11Program::activeWindow() == id && window->isActiveWindow();
        };
        QTRY_VERIFY_WITH_TIMEOUT(activated(panel.window.get()), 20000);
        list->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), 20000);

        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        QTRY_VERIFY_WITH_TIMEOUT(openPreview(), 20000);
        QWidget *preview = openPreview();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QTRY_VERIFY_WITH_TIMEOUT(activated(preview), 20000);

        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        QTRY_VERIFY_WITH_TIMEOUT(!openPreview(), 20000);
        // The window manager and Qt both see the panel as the window with the keyboard, and the list has it inside.
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::activeWindow(), panelId, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(panel.window->isActiveWindow(), 20000);
        QVERIFY(list->hasFocus());
        xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        QTRY_COMPARE_WITH_TIMEOUT(list->selectedIndex(), std::optional<int>(1), 20000);
    }
};

QUORVEL_TEST_MAIN(TestQuickLookPreview)
#include "tst_quick_look_preview.moc"
