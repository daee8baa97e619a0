#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_card.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/command_center/command_center.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/folders/order_card_drop_target.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {

const QString kOrderFolder = QStringLiteral("Orders/Acme/Acme.1");
const QString kWorkFolder = QStringLiteral("Orders/Acme/Acme.1/Ewa_10.00-01-03-2024");

std::unique_ptr<QMimeData> filesOf(const QStringList &paths)
{
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}

// What the window system delivers while files are dragged over a card and let go: the events reach the card's window,
// which hands them to the widget under the pointer that takes drops. Each answers whether the card took it.
QPoint centreInWindow(QWidget *card)
{
    return card->mapTo(card->window(), card->rect().center());
}

bool dragEnter(QWidget *card, const QMimeData &mime)
{
    QDragEnterEvent enter(centreInWindow(card), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card->window()->windowHandle(), &enter);
    return enter.isAccepted();
}

bool drop(QWidget *card, const QMimeData &mime)
{
    QDropEvent release(QPointF(centreInWindow(card)), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(card->window()->windowHandle(), &release);
    return release.isAccepted() && release.dropAction() == Qt::CopyAction;
}

// A drop that reaches the card itself, as it does when nothing lies over it.
bool dropOnCard(QWidget *card, const QMimeData &mime)
{
    QDragEnterEvent enter(card->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &enter);
    QDropEvent release(QPointF(card->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &release);
    return release.isAccepted();
}

void dragLeave(QWidget *card)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(card->window()->windowHandle(), &leave);
}

} // namespace

// Files dragged onto an order's card on the running orders screen and command center: the tint while they hover,
// the batch on release, and the drops a card ignores.
class TestOrderCardDropTarget : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2024, 3, 10), QTime(9, 0))};
    quorvel::tests::ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;
    QString m_root;
    int m_count = 0;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString at(const QString &relative) const { return m_root + u'/' + relative; }
    void addOrder(int finished, bool withFolder)
    {
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu, "
                                              "is_closed, is_finish) VALUES (5, 1, 1, '2024-03-01T10:00:00.000', "
                                              "'Ewa', 'Ulotka A5', %1, 0, %2)")
                                   .arg(withFolder ? u'\'' + at(kWorkFolder) + u'\'' : QStringLiteral("NULL"))
                                   .arg(finished));
    }
    void desktopFile(const QString &name)
    {
        QFile file(at(QStringLiteral("Desktop/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    // The card of order 5 on a screen of the kind asked for, made on the window.
    QWidget *cardOn(const QString &screen)
    {
        if (screen == QLatin1String("orders")) {
            auto *view = new OrdersCardScreen(*m_context, db(), &m_timers, m_window.get());
            view->setGeometry(m_window->rect());
            view->show();
            if (!QTest::qWaitFor([view] { return !view->rows().isEmpty() && !view->state().isLoading(); }))
                return nullptr;
            return view->rows().first();
        }
        auto *view = new CommandCenter(QStringLiteral("CommandCenterReload-0"), *m_context, db(), m_window.get());
        view->setGeometry(m_window->rect());
        view->show();
        if (!QTest::qWaitFor([view] { return !view->cards().isEmpty(); }))
            return nullptr;
        QWidget *card = view->cards().first()->findChild<CommandCenterOrderCard *>();
        // Laid out in its place in the list.
        if (!QTest::qWaitFor([card] { return card->isVisible() && card->height() > 20; }))
            return nullptr;
        QTest::qWait(50);
        return card;
    }
    // The screen's drop-hover flag of order 5.
    bool hoverFlag(QWidget *card)
    {
        if (auto *orderCard = qobject_cast<OrderCard *>(card)) {
            const OrderViewState::Entry *entry =
                m_window->findChild<OrdersCardScreen *>()->state().viewState().entry(orderCard->orderId());
            return entry && entry->dropTarget && entry->dropTarget->value();
        }
        return m_window->findChild<CommandCenter *>()->state().dropHoverFlag(5).value();
    }
    CustomTopSnackBar *notice() { return quorvel::tests::shownNotice(m_window.get(), 3000); }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }

    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("cardDrops"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        AnonymousModeController::notifier().setValue(false);
        DropZoneManager::instance().resetForTests();
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/cards%1").arg(++m_count);
        QVERIFY(QDir().mkpath(at(kWorkFolder)));
        QVERIFY(QDir().mkpath(at(QStringLiteral("Desktop"))));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        db().storageHealth().resetForTests();
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        m_context = std::make_unique<AppContext>(db());
        m_window = quorvel::tests::programWindow(QSize(428, 640));
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
    }

    // A drop on a card that takes it lands in the order folder with the tint shown while it hovers; a card of an
    // archived order or of one without a folder, or any card under another drop zone, shows no tint and copies
    // nothing.
    void drop_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("finished");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QString>("zoneOnTop"); // empty: the screen's own
        QTest::addColumn<bool>("taken");
        for (const QString &screen : {QStringLiteral("orders"), QStringLiteral("command")}) {
            QTest::addRow("%s: copied", qPrintable(screen)) << screen << 0 << true << QString() << true;
            QTest::addRow("%s: the files panel on top", qPrintable(screen))
                << screen << 0 << true << DropZoneManager::kOrderFilesPanel << false;
            QTest::addRow("%s: another page on top", qPrintable(screen))
                << screen << 0 << true << DropZoneManager::kAddClient << false;
            QTest::addRow("%s: archived", qPrintable(screen)) << screen << 1 << true << QString() << false;
            QTest::addRow("%s: no folder", qPrintable(screen)) << screen << 0 << false << QString() << false;
        }
    }
    void drop()
    {
        QFETCH(QString, screen);
        QFETCH(int, finished);
        QFETCH(bool, withFolder);
        QFETCH(QString, zoneOnTop);
        QFETCH(bool, taken);
        addOrder(finished, withFolder);
        desktopFile(QStringLiteral("brief.pdf"));
        QWidget *card = cardOn(screen);
        QVERIFY(card);
        if (!zoneOnTop.isEmpty())
            DropZoneManager::instance().setActive(zoneOnTop);
        auto mime = filesOf({at(QStringLiteral("Desktop/brief.pdf"))});
        OrderCardDropTarget *target = OrderCardDropTarget::of(card);
        QVERIFY(target);

        QCOMPARE(dragEnter(card, *mime), taken);
        QCOMPARE(target->isHovered(), taken);
        QCOMPARE(target->isVisible(), taken);
        QCOMPARE(hoverFlag(card), taken);
        QCOMPARE(::drop(card, *mime), taken);
        QVERIFY(!target->isHovered());
        QVERIFY(!hoverFlag(card));

        if (taken) {
            CustomTopSnackBar *shown = notice();
            QVERIFY(shown);
            QCOMPARE(shown->title(), QStringLiteral("Files attached"));
            QTRY_VERIFY(!target->isBusy());
        } else {
            QTest::qWait(100);
        }
        QCOMPARE(QFileInfo(at(kOrderFolder + QStringLiteral("/brief.pdf"))).isFile(), taken);
        QCOMPARE(QFileInfo(at(kWorkFolder + QStringLiteral("/brief.pdf"))).exists(), false);
        // The dragged file stays where it was.
        QVERIFY(QFileInfo(at(QStringLiteral("Desktop/brief.pdf"))).isFile());
        if (taken && screen == QLatin1String("orders")) {
            const OrderViewState::Entry *entry =
                m_window->findChild<OrdersCardScreen *>()->state().viewState().entry(5);
            QVERIFY(entry->thumbnailRefresh->value());
        }
    }

    // While a batch waits on its conflict dialog the card is busy: veiled, and a second drop that reaches it is
    // ignored. When the batch ends the card takes drops again.
    void busyCard_ignoresASecondDrop_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("orders screen") << "orders";
        QTest::newRow("command center") << "command";
    }
    void busyCard_ignoresASecondDrop()
    {
        QFETCH(QString, screen);
        addOrder(0, true);
        desktopFile(QStringLiteral("brief.pdf"));
        desktopFile(QStringLiteral("second.pdf"));
        QFile taken(at(kOrderFolder + QStringLiteral("/brief.pdf")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        QWidget *card = cardOn(screen);
        QVERIFY(card);
        OrderCardDropTarget *target = OrderCardDropTarget::of(card);
        auto first = filesOf({at(QStringLiteral("Desktop/brief.pdf"))});
        auto second = filesOf({at(QStringLiteral("Desktop/second.pdf"))});

        QVERIFY(dragEnter(card, *first));
        QVERIFY(::drop(card, *first));
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"))));
        QVERIFY(target->isBusy());
        QVERIFY(target->isVisible());
        QVERIFY(target->findChild<QWidget *>(QStringLiteral("dropProgress"))->isVisible());
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(card->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                      QStringLiteral("/card_drop_busy_%1.png").arg(screen)));

        // The dialog lies over the window; the card behind it still gets no second batch.
        QVERIFY(!dropOnCard(card, *second));
        QTest::mouseClick(dialog->findChild<QuorvelDialogAction *>(QStringLiteral("conflictCancel")), Qt::LeftButton);
        CustomTopSnackBar *shown = notice();
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("Upload cancelled"));
        QTRY_VERIFY(!target->isBusy());
        QVERIFY(!target->isVisible());
        QVERIFY(!QFileInfo::exists(at(kOrderFolder + QStringLiteral("/second.pdf"))));
        delete m_window->findChild<engine::TopBanner *>(); // the notice lies over the top of the window
        QVERIFY(dragEnter(card, *second));
        QVERIFY(::drop(card, *second));
        QTRY_VERIFY(QFileInfo(at(kOrderFolder + QStringLiteral("/second.pdf"))).isFile());
    }

    // The cards while files hover over them, for a person to look at.
    void shots()
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        addOrder(0, true);
        desktopFile(QStringLiteral("brief.pdf"));
        auto mime = filesOf({at(QStringLiteral("Desktop/brief.pdf"))});
        for (const QString &screen : {QStringLiteral("orders"), QStringLiteral("command")}) {
            QWidget *card = cardOn(screen);
            QVERIFY(card);
            QVERIFY(dragEnter(card, *mime));
            QTest::qWait(600);
            QVERIFY(m_window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                          QStringLiteral("/card_drop_hover_%1.png").arg(screen)));
            dragLeave(card);
            delete m_window->findChild<OrdersCardScreen *>();
            delete m_window->findChild<CommandCenter *>();
        }
    }
};

QUORVEL_TEST_MAIN(TestOrderCardDropTarget)
#include "tst_order_card_drop_target.moc"
