#include "app/l10n/s.h"
#include "app/platform/active_app_helper.h"
#include "app/stats/advanced/dialog_app_icon.h"
#include "app/stats/advanced/running_app_chip.h"
#include "app/stats/advanced/tracked_apps_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

using namespace quorvel;
using app::DialogAppIcon;
using app::RunningAppChip;
using app::TrackedAppsDialog;

namespace {

namespace names = engine::channel_names;

const QString kHostError = QStringLiteral("<host error>");

QByteArray png(QColor color)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QVariantMap appMap(const QString &name, const QString &bundleId, const QByteArray &icon = {})
{
    QVariantMap map{{QStringLiteral("name"), name}, {QStringLiteral("bundleId"), bundleId}};
    if (!icon.isEmpty())
        map.insert(QStringLiteral("icon"), icon);
    return map;
}

// The host as the dialog meets it: its running applications (a list, or kHostError), the icons it gives by id, and
// the methods it was asked.
struct Host {
    QVariant runningApps;
    QHash<QString, QByteArray> icons;
    QStringList asked;
};

QCoro::Task<QVariant> respond(std::shared_ptr<Host> host, engine::MethodCall call)
{
    host->asked.append(call.method);
    if (call.method == names::kGetRunningApps) {
        if (host->runningApps == QVariant(kHostError))
            throw engine::PlatformException(QStringLiteral("error"), QStringLiteral("no desktop"));
        QVariant apps = host->runningApps; // co_return moves from what it is given
        co_return apps;
    }
    if (call.method == names::kGetAppIcon) {
        const QByteArray icon = host->icons.value(call.arguments.toMap().value(QStringLiteral("bundleId")).toString());
        QVariant answer = icon.isEmpty() ? QVariant() : QVariant(icon);
        co_return answer;
    }
    throw engine::MethodNotImplementedException();
}

// Holds a save until it is opened.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// The page that opens the dialog: its list, its saves, its own icons.
struct Page {
    QStringList entries;
    int saves = 0;
    bool failing = false;
    Gate *gate = nullptr;
    QHash<QString, QByteArray> icons;
};

QCoro::Task<> save(std::shared_ptr<Page> page, QStringList entries)
{
    page->entries = std::move(entries);
    ++page->saves;
    if (page->gate)
        co_await qCoro(page->gate, &Gate::opened);
    if (page->failing)
        throw std::runtime_error("the list could not be written");
}

TrackedAppsDialog::Page pageOf(std::shared_ptr<Page> page)
{
    TrackedAppsDialog::Page result;
    result.entries = [page] { return page->entries; };
    result.change = [page](QStringList entries) { return save(page, std::move(entries)); };
    result.pageIcon = [page](const QString &id) { return page->icons.value(id); };
    return result;
}

QStringList chipNames(const TrackedAppsDialog *dialog)
{
    QStringList names;
    for (const RunningAppChip *chip : dialog->chips())
        names.append(chip->app().name);
    return names;
}

} // namespace

// The tracked-applications dialog against a scripted host and page: what it shows, what a tap changes, and the fresh
// dialog after each change.
class TestTrackedAppsDialog : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::shared_ptr<Host> m_host;
    std::shared_ptr<Page> m_page;
    std::unique_ptr<QWidget> m_window;

    const QByteArray m_red = png(QColor(0xE5, 0x39, 0x35));
    const QByteArray m_blue = png(QColor(0x42, 0x8B, 0xF5));
    const QByteArray m_green = png(QColor(0x6A, 0xC4, 0x5A));

    void installHost(const QVariant &runningApps)
    {
        m_host = std::make_shared<Host>();
        m_host->runningApps = runningApps;
        std::shared_ptr<Host> host = m_host;
        engine::MethodChannel(names::kActiveApp, m_messenger).setMethodCallHandler([host](engine::MethodCall call) {
            return respond(host, std::move(call));
        });
    }

    // Gimp with its icon, Krita whose icon the host gives when asked, and a terminal without any.
    QVariantList threeApps() const
    {
        return {appMap(QStringLiteral("GIMP"), QStringLiteral("/usr/bin/gimp"), m_red),
                appMap(QStringLiteral("Krita"), QStringLiteral("/usr/bin/krita")),
                appMap(QStringLiteral("Terminal"), QStringLiteral("/usr/bin/xterm"))};
    }

    TrackedAppsDialog *open() { return TrackedAppsDialog::showFor(m_window.get(), pageOf(m_page), m_messenger); }

    // The one dialog open over the window, once the host has answered it.
    TrackedAppsDialog *shownDialog()
    {
        TrackedAppsDialog *shown = nullptr;
        const auto find = [&] {
            const QList<TrackedAppsDialog *> open = m_window->findChildren<TrackedAppsDialog *>();
            shown = nullptr;
            for (TrackedAppsDialog *dialog : open) {
                if (dialog->isVisible() && !shown)
                    shown = dialog;
                else if (dialog->isVisible())
                    return false;
            }
            return shown && !shown->isAskingForApps();
        };
        if (!QTest::qWaitFor(find, 2000))
            return nullptr;
        return shown;
    }

    int asked(const QString &method) const { return int(m_host->asked.count(method)); }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }

    void init()
    {
        app::S::load(QStringLiteral("en"));
        app::ActiveAppHelper::clearIconCacheForTests();
        m_page = std::make_shared<Page>();
        m_window = tests::programWindow({420, 640});
    }

    void cleanup()
    {
        m_window.reset();
        m_messenger.setMessageHandler(names::kActiveApp, nullptr);
    }

    void runningApps_chipsInTheHostsOrder_trackedOnesDimmed()
    {
        installHost(threeApps());
        m_page->entries = {QStringLiteral("bundle:/usr/bin/krita|Krita"), QStringLiteral("GIMP")};
        TrackedAppsDialog *dialog = open();
        QVERIFY(dialog->isAskingForApps());
        QVERIFY(dialog->emptyText()->isVisibleTo(dialog));
        QCOMPARE(dialog->emptyText()->text(), QStringLiteral("No running apps with visible windows."));

        QCOMPARE(shownDialog(), dialog);
        QVERIFY(!dialog->emptyText()->isVisibleTo(dialog));
        QCOMPARE(chipNames(dialog), (QStringList{"GIMP", "Krita", "Terminal"}));
        const QList<RunningAppChip *> chips = dialog->chips();
        // Named only by a plain entry: still offered.
        QVERIFY(chips[0]->isEnabled());
        QCOMPARE(chips[0]->opacity(), 1.0);
        QVERIFY(!chips[1]->isEnabled());
        QCOMPARE(chips[1]->opacity(), RunningAppChip::kTrackedOpacity);
        QVERIFY(chips[2]->isEnabled());

        // The chips flow with 8 pixels between them.
        QTRY_COMPARE(chips[1]->x(), chips[0]->geometry().right() + 1 + TrackedAppsDialog::kChipSpacing);
        QCOMPARE(chips[1]->y(), chips[0]->y());

        // Icons: the host's answer, the host's icon asked by id, the placeholder when it has none.
        QVERIFY(chips[0]->icon()->showsPicture());
        QVERIFY(!chips[2]->icon()->showsPicture());
        QCOMPARE(asked(names::kGetRunningApps), 1);
    }

    void trackedRows_labelsAndIcons()
    {
        installHost(QVariantList());
        m_host->icons.insert(QStringLiteral("/usr/bin/krita"), m_blue);
        m_page->entries = {QStringLiteral("bundle:/usr/bin/krita|"), QStringLiteral("bundle:/opt/a|Photo | Edit"),
                           QStringLiteral(" Figma ")};
        m_page->icons.insert(QStringLiteral("/opt/a"), m_green);
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        QCOMPARE(dialog->shownEntries(), m_page->entries);
        QStringList labels;
        for (const QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("trackedAppLabel")))
            labels.append(label->text());
        QCOMPARE(labels, (QStringList{"/usr/bin/krita", "Photo | Edit", "Figma"}));
        QCOMPARE(dialog->deleteButtons().size(), 3);
        const QList<DialogAppIcon *> icons = dialog->findChildren<DialogAppIcon *>();
        QCOMPARE(icons.size(), 3);
        QTRY_VERIFY(icons[0]->showsPicture()); // asked of the host by id
        QVERIFY(icons[1]->showsPicture());     // the page's own
        QVERIFY(!icons[2]->showsPicture());    // a plain entry has no id
        QCOMPARE(asked(names::kGetAppIcon), 1);
        QVERIFY(!dialog->emptyText()->isHidden());
        QVERIFY(dialog->chips().isEmpty());
    }

    void noRunningApps_theEmptyText_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("empty list") << QVariant(QVariantList());
        QTest::newRow("null answer") << QVariant();
        QTest::newRow("host error") << QVariant(kHostError);
        QTest::newRow("answer of another shape") << QVariant(QStringLiteral("GIMP"));
        QTest::newRow("no host") << QVariant(QStringLiteral("<no host>"));
    }

    void noRunningApps_theEmptyText()
    {
        QFETCH(QVariant, answer);
        if (answer == QVariant(QStringLiteral("<no host>")))
            m_host = std::make_shared<Host>();
        else
            installHost(answer);
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        QVERIFY(dialog->chips().isEmpty());
        QVERIFY(dialog->emptyText()->isVisible());
    }

    void chipTap_appendsSavesAndShowsAFreshDialog()
    {
        installHost(threeApps());
        m_page->entries = {QStringLiteral("GIMP")};
        TrackedAppsDialog *first = open();
        QCOMPARE(shownDialog(), first);
        QPointer<TrackedAppsDialog> gone(first);
        QTest::mouseClick(first->chips()[0], Qt::LeftButton);

        TrackedAppsDialog *second = shownDialog();
        QVERIFY(second);
        QTRY_VERIFY(!gone);
        QCOMPARE(m_page->entries, (QStringList{"GIMP", "bundle:/usr/bin/gimp|GIMP"}));
        QCOMPARE(m_page->saves, 1);
        QCOMPARE(second->shownEntries(), m_page->entries);
        QCOMPARE(asked(names::kGetRunningApps), 2);
        QCOMPARE(chipNames(second), (QStringList{"GIMP", "Krita", "Terminal"}));
        QVERIFY(!second->chips()[0]->isEnabled());
        QCOMPARE(second->chips()[0]->opacity(), RunningAppChip::kTrackedOpacity);

        // A dimmed chip does nothing.
        QTest::mouseClick(second->chips()[0], Qt::LeftButton);
        second->addApp(second->chips()[0]->app());
        QTest::qWait(50);
        QCOMPARE(m_page->saves, 1);
        QCOMPARE(shownDialog(), second);
    }

    void delete_removesTheFirstEqualEntry_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        const QStringList twice{"bundle:/a|A", "Figma", "bundle:/a|A"};
        QTest::newRow("first of two") << twice << 0 << QStringList{"Figma", "bundle:/a|A"};
        QTest::newRow("second of two: still the first goes") << twice << 2 << QStringList{"Figma", "bundle:/a|A"};
        QTest::newRow("plain entry") << twice << 1 << QStringList{"bundle:/a|A", "bundle:/a|A"};
        QTest::newRow("the only one") << QStringList{"X"} << 0 << QStringList();
    }

    void delete_removesTheFirstEqualEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        installHost(QVariantList());
        m_page->entries = entries;
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        QTest::mouseClick(dialog->deleteButtons()[row], Qt::LeftButton);
        QTRY_COMPARE(m_page->saves, 1);
        QCOMPARE(m_page->entries, left);
        TrackedAppsDialog *fresh = shownDialog();
        QVERIFY(fresh && fresh != dialog);
        QCOMPARE(fresh->shownEntries(), left);
    }

    void closeAndAdd_onlyClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Close") << "closeTrackedApps";
        QTest::newRow("Add") << "addTrackedApps";
    }

    void closeAndAdd_onlyClose()
    {
        QFETCH(QString, button);
        installHost(threeApps());
        m_page->entries = {QStringLiteral("A")};
        QPointer<TrackedAppsDialog> dialog = open();
        QVERIFY(shownDialog());
        auto *action = dialog->findChild<app::QuorvelDialogAction *>(button);
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QTest::qWait(50);
        QVERIFY(m_window->findChildren<TrackedAppsDialog *>().isEmpty());
        QCOMPARE(m_page->saves, 0);
        QCOMPARE(m_page->entries, QStringList{"A"});
    }

    void aChangeInProgress_takesNoOther_andAPageGoneGetsNoDialog()
    {
        installHost(threeApps());
        Gate gate;
        m_page->gate = &gate;
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        dialog->chips()[0]->click();
        dialog->chips()[1]->click();
        QCOMPARE(m_page->entries, QStringList{"bundle:/usr/bin/gimp|GIMP"});
        QCOMPARE(m_page->saves, 1);

        m_window.reset();
        emit gate.opened();
        QTest::qWait(50);
        QCOMPARE(m_page->saves, 1);
    }

    void aSaveThatFails_leavesTheDialog()
    {
        installHost(threeApps());
        m_page->failing = true;
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        dialog->chips()[2]->click();
        QTest::qWait(50);
        QCOMPARE(m_page->saves, 1);
        QCOMPARE(m_page->entries, QStringList{"bundle:/usr/bin/xterm|Terminal"});
        QCOMPARE(shownDialog(), dialog);
        QCOMPARE(m_window->findChildren<TrackedAppsDialog *>().size(), 1);
    }

    void aLongList_scrollsInsideTheWindow()
    {
        QVariantList apps;
        for (int i = 0; i < 30; ++i)
            apps.append(appMap(QStringLiteral("Application %1").arg(i), QStringLiteral("/opt/app%1").arg(i)));
        installHost(apps);
        for (int i = 0; i < 8; ++i)
            m_page->entries.append(QStringLiteral("Entry %1").arg(i));
        TrackedAppsDialog *dialog = open();
        const int cardBeforeChips = dialog->cardGeometry().height();
        QCOMPARE(shownDialog(), dialog);
        QTRY_VERIFY(dialog->cardGeometry().height() > cardBeforeChips + 100);

        m_window->resize(420, 400);
        QTRY_COMPARE(dialog->size(), m_window->size());
        QVERIFY(dialog->rect().contains(dialog->cardGeometry()));
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        auto *add = dialog->findChild<app::QuorvelDialogAction *>(QStringLiteral("addTrackedApps"));
        QVERIFY(add->isVisible());
        QVERIFY(dialog->cardGeometry().contains(QRect(add->mapTo(dialog, QPoint(0, 0)), add->size())));
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("tracked_apps_dialog_long.png"), 200));
    }

    // A running application or tracked entry with a long name keeps to the card: its chip is at most as wide as the
    // chips' place and cuts the name with "…" (the whole name in the chip's tool tip), its row's label likewise.
    void longNames_keepToTheCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("10 kB") << QStringLiteral("Window title ").repeated(780).trimmed();
        QTest::newRow("300 characters") << QString(300, u'n');
    }
    void longNames_keepToTheCard()
    {
        QFETCH(QString, name);
        installHost(QVariantList{appMap(name, QStringLiteral("/opt/long")),
                                 appMap(QStringLiteral("Krita"), QStringLiteral("/usr/bin/krita"))});
        m_page->entries = {name};
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        const QRect card = dialog->cardGeometry();
        QVERIFY(dialog->rect().contains(card));
        const QList<RunningAppChip *> chips = dialog->chips();
        QCOMPARE(chips.size(), 2);
        for (const RunningAppChip *chip : chips)
            QTRY_VERIFY(card.contains(QRect(chip->mapTo(dialog, QPoint(0, 0)), chip->size())));
        const auto *chipName = chips[0]->findChild<app::ClampedLabel *>(QStringLiteral("runningAppName"));
        QVERIFY(chipName);
        QVERIFY2(chipName->shownText().endsWith(u'…'), qPrintable(chipName->shownText().left(40)));
        // The tip holds the name, with the invisible break opportunities a long word wraps at.
        QVERIFY(QString(chips[0]->toolTip()).remove(QChar(0x200B)).contains(name.left(100)));
        const auto *label = dialog->findChild<app::ClampedLabel *>(QStringLiteral("trackedAppLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), name);
        QVERIFY(card.contains(QRect(label->mapTo(dialog, QPoint(0, 0)), label->size())));
        QVERIFY(label->shownText().endsWith(u'…'));
        // Nothing is pushed out of the scrolled body: the row's delete button and every chip are inside its view.
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const auto inView = [scroll](const QWidget *widget) {
            const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
            return scroll->viewport()->rect().contains(shown);
        };
        QCOMPARE(dialog->deleteButtons().size(), 1);
        QTRY_VERIFY(inView(dialog->deleteButtons().first()));
        for (const RunningAppChip *chip : chips)
            QVERIFY(inView(chip));
        QVERIFY(tests::savePngIfAsked(m_window.get(),
                                      QStringLiteral("tracked_apps_dialog_long_%1.png").arg(name.size()), 200));
    }

    void iconChoice_data()
    {
        QTest::addColumn<QVariant>("bundleId");
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("pageBytes");
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<bool>("lookUp");
        const QByteArray g("given"), p("page");
        QTest::newRow("page's icon first") << QVariant("/a") << g << p << p << false;
        QTest::newRow("then the given bytes") << QVariant("/a") << g << QByteArray() << g << false;
        QTest::newRow("else asked by id") << QVariant("/a") << QByteArray() << QByteArray() << QByteArray() << true;
        QTest::newRow("no id: the given bytes") << QVariant() << g << p << g << false;
        QTest::newRow("no id, no bytes: placeholder")
            << QVariant() << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("empty id: never asked") << QVariant("") << QByteArray() << p << QByteArray() << false;
    }

    void iconChoice()
    {
        QFETCH(QVariant, bundleId);
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, pageBytes);
        QFETCH(QByteArray, shown);
        QFETCH(bool, lookUp);
        const std::optional<QString> id = bundleId.isValid() ? std::optional(bundleId.toString()) : std::nullopt;
        QCOMPARE(DialogAppIcon::choose(id, given, pageBytes), (DialogAppIcon::Choice{shown, lookUp}));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }

    void pictures()
    {
        QFETCH(QString, language);
        app::S::load(language);
        QVariantList apps = threeApps();
        apps.append(appMap(QStringLiteral("Inkscape"), QStringLiteral("/usr/bin/inkscape"), m_green));
        apps.append(appMap(QStringLiteral("Adobe Photoshop 2025"), QStringLiteral("/opt/ps/photoshop"), m_blue));
        apps.append(appMap(QStringLiteral("Files"), QStringLiteral("/usr/bin/nautilus")));
        installHost(apps);
        m_host->icons.insert(QStringLiteral("/usr/bin/krita"), m_blue);
        m_page->entries = {QStringLiteral("bundle:/usr/bin/krita|Krita"), QStringLiteral("Figma"),
                           QStringLiteral("bundle:/usr/bin/inkscape|")};
        TrackedAppsDialog *dialog = open();
        QCOMPARE(shownDialog(), dialog);
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("tracked_apps_dialog_%1.png").arg(language), 300));
        dialog->reject();

        installHost(QVariantList());
        m_page->entries.clear();
        dialog = open();
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("tracked_apps_dialog_empty_%1.png").arg(language),
                                      300));
        dialog->reject();
    }
};

QUORVEL_TEST_MAIN(TestTrackedAppsDialog)
#include "tst_tracked_apps_dialog.moc"
