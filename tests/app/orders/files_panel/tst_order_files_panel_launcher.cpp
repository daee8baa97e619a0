#include "app/l10n/s.h"
#include "app/orders/files_panel/order_file_list.h"
#include "app/orders/files_panel/order_files_panel.h"
#include "app/orders/files_panel/order_files_panel_launcher.h"
#include "app/platform/quick_look_service.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"
#include <QToolButton>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace names = engine::channel_names;

namespace {
const QDateTime kNow(QDate(2026, 2, 21), QTime(9, 0));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// Opening an order's files panel from a screen, the screen's record of an open quick-look preview and the host's
// previewClosed, which reaches every screen.
class TestOrderFilesPanelLauncher : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<QuickLookService> m_quickLook;
    std::unique_ptr<engine::MethodChannel> m_host;
    QStringList m_hostCalls;
    QStringList m_hostNotices;
    bool m_hostFails = false;
    QStringList m_opened;
    std::unique_ptr<OrderFolderAvailability> m_folders;
    QString m_root;
    QString m_orderFolder;
    QString m_work;

    QCoro::Task<QVariant> hostAnswer(engine::MethodCall call)
    {
        m_hostCalls << call.method + u' ' + pathOf(call.arguments);
        if (call.method == names::kPreviewFile)
            m_hostNotices << call.arguments.toMap().value(names::kNoticeArgument).toString();
        if (m_hostFails && call.method == names::kPreviewFile)
            throw engine::PlatformException(QStringLiteral("PREVIEW_FAILED"), QStringLiteral("no preview"));
        co_return QVariant();
    }
    static QString pathOf(const QVariant &arguments)
    {
        return arguments.toMap().value(names::kPathArgument).toString();
    }

    std::unique_ptr<OrderFilesPanelLauncher> launcher(OrderFilesPanelLauncher::Variant variant)
    {
        OrderFilesPanelLauncher::Services services{
            *m_folders,
            {m_fixture.db().settings(), m_fixture.db().files(), m_fixture.db().storageHealth()},
            DropZoneManager::instance(),
            *m_quickLook,
            [this](const QString &path) {
                m_opened << path;
                return true;
            }};
        return std::make_unique<OrderFilesPanelLauncher>(services, variant);
    }
    std::shared_ptr<OrderEntry> order(int finished = 0) const
    {
        auto entry = std::make_shared<OrderEntry>();
        entry->row.insert(QStringLiteral("id"), 5);
        entry->row.insert(QStringLiteral("sciezka_katalogu"), m_work);
        entry->row.insert(QStringLiteral("is_finish"), finished);
        return entry;
    }
    void sendPreviewClosed() { await(m_host->invokeMethod(names::kPreviewClosed)); }
    static CustomTopSnackBar *notice(QWidget *window) { return quorvel::tests::shownNotice(window, 2000); }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }

    void init()
    {
        m_fixture.start(QStringLiteral("files_panel"));
        S::load(QStringLiteral("en"));
        m_quickLook = std::make_unique<QuickLookService>(m_messenger);
        m_host =
            std::make_unique<engine::MethodChannel>(names::kQuickLook, m_messenger, engine::MethodChannel::End::host);
        m_host->setMethodCallHandler([this](engine::MethodCall call) { return hostAnswer(std::move(call)); });
        m_hostCalls.clear();
        m_hostNotices.clear();
        m_hostFails = false;
        m_opened.clear();
        DropZoneManager::instance().resetForTests();
        DropZoneManager::instance().setActive(DropZoneManager::kOrdersCard);
        m_root = m_fixture.folder() + QStringLiteral("/root");
        m_orderFolder = m_root + QStringLiteral("/Orders/Atelier/Atelier.1");
        m_work = m_orderFolder + QStringLiteral("/Ewa_10.00-20-02-2026");
        QVERIFY(QDir().mkpath(m_work));
        writeFile(m_orderFolder + QStringLiteral("/brief.txt"), "brief");
        await(m_fixture.db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        await(
            m_fixture.db().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        OrderFolderAvailability::Options options;
        m_folders = std::make_unique<OrderFolderAvailability>(m_fixture.db().orders(), m_fixture.db().settings(),
                                                              m_fixture.db().files(), options);
    }
    void cleanup()
    {
        m_folders.reset();
        m_host->setMethodCallHandler(nullptr);
        m_host.reset();
        m_quickLook.reset();
        m_fixture.stop();
    }

    // Space twice on a file: the host shows it, then closes it; the screen's record follows.
    void toggle_opensThenClosesThePreview()
    {
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow();
        const QString file = m_orderFolder + QStringLiteral("/brief.txt");
        screen->toggleOrderPreview(window.get(), file);
        QTRY_VERIFY(screen->isPreviewOpen());
        screen->toggleOrderPreview(window.get(), file);
        QTRY_VERIFY(!screen->isPreviewOpen());
        QCOMPARE(m_hostCalls, (QStringList{QStringLiteral("previewFile ") + file, QStringLiteral("closePreview ")}));
        QVERIFY(m_opened.isEmpty());
    }

    // A host without a preview: the file opens with its default application and no preview counts as open. A file
    // that is gone: "File not found", and the host is not asked.
    void preview_fallsBackAndChecksTheFile()
    {
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow();
        const QString file = m_orderFolder + QStringLiteral("/brief.txt");
        m_hostFails = true;
        await(screen->openOrderPreview(window.get(), file));
        QCOMPARE(m_opened, QStringList{file});
        QVERIFY(!screen->isPreviewOpen());

        m_host->setMethodCallHandler(nullptr); // no host at all
        await(screen->openOrderPreview(window.get(), file));
        QCOMPARE(m_opened, QStringList(2, file));

        m_hostCalls.clear();
        await(screen->openOrderPreview(window.get(), m_orderFolder + QStringLiteral("/gone.txt")));
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->message(), QStringLiteral("File not found"));
        QVERIFY(m_hostCalls.isEmpty());
    }

    // The host has no catalogs: the notice it shows for a file without a preview goes with the call, in the
    // interface's language.
    void preview_sendsTheNoticeInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("en") << "en"
                            << "No preview available.";
        QTest::newRow("pl") << "pl"
                            << "Podgląd niedostępny.";
        QTest::newRow("fr") << "fr"
                            << "Aucun aperçu disponible.";
    }
    void preview_sendsTheNoticeInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, notice);
        S::load(language);
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow();
        await(screen->openOrderPreview(window.get(), m_orderFolder + QStringLiteral("/brief.txt")));
        QCOMPARE(m_hostNotices, QStringList{notice});
    }

    // A named pipe is neither previewed nor opened (it would hold whoever reads it), and the notice says it is no
    // regular file, not that it is missing; a path with nothing there is not found.
    void preview_refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("named pipe") << "pipe.txt"
                                    << "pipe.txt is not a regular file (a pipe, a socket or a device) and cannot be "
                                       "previewed or opened.";
        QTest::newRow("nothing there") << "gone.txt"
                                       << "File not found";
        // The name opens the sentence: an override in it turns nothing, neither the name nor the words after it.
        QTest::newRow("named pipe with an override")
            << QStringLiteral("Evil\u202Etxt.exe")
            << QStringLiteral("Eviltxt.exe is not a regular file (a pipe, a socket or a device) and cannot be previewed "
                              "or opened.");
    }
    void preview_refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QString path = m_orderFolder + u'/' + name;
        if (name != QLatin1String("gone.txt"))
            QVERIFY(!tests::makeNamedPipe(path).isEmpty());
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow();

        await(screen->openOrderPreview(window.get(), path));
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->message(), message);
        QVERIFY(m_hostCalls.isEmpty());
        QVERIFY(!screen->isPreviewOpen());

        screen->openOrderFile(window.get(), path);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(OrderFilesPanelLauncher::notAFileText(path), message);
    }

    // One previewClosed from the host clears the record of every screen that keeps one, once, whichever started
    // last; a screen that went away takes its listening with it and leaves the others listening.
    void previewClosed_reachesEveryScreen()
    {
        auto orders = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto commandCenter = launcher(OrderFilesPanelLauncher::Variant::commandCenter);
        auto window = tests::programWindow();
        const QString file = m_orderFolder + QStringLiteral("/brief.txt");
        await(orders->openOrderPreview(window.get(), file));
        await(commandCenter->openOrderPreview(window.get(), file));
        QVERIFY(orders->isPreviewOpen() && commandCenter->isPreviewOpen());
        QSignalSpy heard(m_quickLook.get(), &QuickLookService::previewClosed);

        sendPreviewClosed();
        QCOMPARE(heard.size(), 1);
        QVERIFY(!orders->isPreviewOpen());
        QVERIFY(!commandCenter->isPreviewOpen());

        await(orders->openOrderPreview(window.get(), file));
        await(commandCenter->openOrderPreview(window.get(), file));
        orders.reset(); // the orders screen closes
        sendPreviewClosed();
        QVERIFY(!commandCenter->isPreviewOpen());
    }

    // The panel opens on the order folder (the work folder's parent) over the window, with its drop zone on top;
    // "Up" at the root closes it and gives the zone back.
    void panel_opensOnTheOrderFolderAndCloses()
    {
        auto screen = launcher(OrderFilesPanelLauncher::Variant::commandCenter);
        auto window = tests::programWindow({420, 700});
        QSignalSpy opened(screen.get(), &OrderFilesPanelLauncher::panelOpened);
        auto pending = screen->openOrderFilesPanel(window.get(), order());
        QTRY_COMPARE(opened.size(), 1);
        OrderFilesPanel *panel = screen->panel();
        QVERIFY(panel);
        QCOMPARE(panel->root(), m_orderFolder);
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kOrderFilesPanel));
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(panel->lastListing().size(), 2);
        const int height = int(700 * OrderFilesPanelLauncher::kHeightFactor);
        QTRY_COMPARE(screen->sheet()->geometry(), QRect(0, 700 - height, 420, height));

        // The command center gives the keyboard back to the panel when the preview closes.
        panel->setSelection(1);
        await(screen->openOrderPreview(panel, panel->selectedFile().value()));
        window->setFocus();
        sendPreviewClosed();
        QTRY_VERIFY(panel->list()->hasFocus());
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                        QStringLiteral("/order_files_sheet.png")));

        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        await(std::move(pending));
        QVERIFY(!DropZoneManager::instance().isActive(DropZoneManager::kOrderFilesPanel));
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kOrdersCard));
        QVERIFY(!screen->panel());
    }

    // Both screens give the keyboard back to the panel's list when the host's preview closes, so the arrows and
    // Space go on working in it.
    void previewClosed_givesTheKeyboardBackToThePanel_data()
    {
        QTest::addColumn<OrderFilesPanelLauncher::Variant>("variant");
        QTest::newRow("orders screen") << OrderFilesPanelLauncher::Variant::ordersScreen;
        QTest::newRow("command center") << OrderFilesPanelLauncher::Variant::commandCenter;
    }

    void previewClosed_givesTheKeyboardBackToThePanel()
    {
        QFETCH(OrderFilesPanelLauncher::Variant, variant);
        auto screen = launcher(variant);
        auto window = tests::programWindow({420, 700});
        QSignalSpy opened(screen.get(), &OrderFilesPanelLauncher::panelOpened);
        auto pending = screen->openOrderFilesPanel(window.get(), order());
        QTRY_COMPARE(opened.size(), 1);
        OrderFilesPanel *panel = screen->panel();
        QTRY_VERIFY(!panel->isLoading());
        panel->setSelection(1);
        await(screen->openOrderPreview(panel, panel->selectedFile().value()));
        window->setFocus();
        QVERIFY(!panel->list()->hasFocus());
        sendPreviewClosed();
        QTRY_VERIFY(panel->list()->hasFocus());
        QCOMPARE(panel->selectedIndex(), std::optional<int>(1));

        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        await(std::move(pending));
    }

    // An archived order gets the archive notice and no panel.
    void archivedOrder_getsTheNotice()
    {
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow();
        await(screen->openOrderFilesPanel(window.get(), order(1)));
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("Unable to open folder"));
        QCOMPARE(shown->message(),
                 QStringLiteral("The folder has been moved to the archive or does not exist: ") + m_work);
        QVERIFY(!screen->panel());
    }

    // Dropped files land in the folder the panel shows.
    void drop_copiesIntoTheFolderShown()
    {
        auto screen = launcher(OrderFilesPanelLauncher::Variant::ordersScreen);
        auto window = tests::programWindow({420, 700});
        const QString source = m_fixture.folder() + QStringLiteral("/offer.pdf");
        writeFile(source, "offer");
        await(screen->handleOrderPanelDrop(window.get(), order(), {DroppedItem{source, std::nullopt}}, m_work));
        QVERIFY(QFile::exists(m_work + QStringLiteral("/offer.pdf")));
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("Files attached"));
    }
};

QUORVEL_TEST_MAIN(TestOrderFilesPanelLauncher)
#include "tst_order_files_panel_launcher.moc"
