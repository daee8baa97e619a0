#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/command_center/command_center.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <algorithm>

#include <cstdio>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::X11Program;

namespace {

const QString kOrderFolder = QStringLiteral("Orders/Acme/Acme.1");
const QString kWorkFolder = QStringLiteral("Orders/Acme/Acme.1/Ewa_10.00-01-03-2024");
const char *const kDragSourceArgument = "--drag-source";

// The other side of the drag: a small window of a second program that starts dragging the file it was given as soon
// as a button is pressed on it, as a file manager does. It says on standard output that the drag starts and how it
// ended, and stays to answer the target's questions about the file until the test ends it.
class DragSource : public QWidget {
public:
    explicit DragSource(QString path) : m_path(std::move(path))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setFixedSize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(m_path)});
        drag->setMimeData(mime);
        std::printf("dragging\n");
        std::fflush(stdout);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("dropped %d\n", int(done));
        std::fflush(stdout);
    }

private:
    QString m_path;
};

int runDragSource(int argc, char **argv)
{
    QApplication app(argc, argv);
    DragSource source(QString::fromLocal8Bit(argv[2]));
    source.move(40, 40);
    source.show();
    return app.exec();
}

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

void pointerTo(const QPoint &at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// The next line the drag source writes, without its line end; empty when none comes.
QByteArray lineOf(QProcess &source)
{
    if (!QTest::qWaitFor([&source] { return source.canReadLine(); }, 10000))
        return QByteArray();
    return source.readLine().trimmed();
}

} // namespace

// A file dragged from another program through the X server onto a command center card: the drag and drop protocol
// of the window system between two processes, the pointer moved and the button pressed and released by XTest.
class TestCardDrop : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2024, 3, 10), QTime(9, 0))};

private slots:
    void fileDraggedFromAnotherProgram_landsInTheOrderFolder()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("x11drop"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        AnonymousModeController::notifier().setValue(false);
        DropZoneManager::instance().resetForTests();
        DatabaseHelper &db = DatabaseHelper::instance();
        const QString root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/drive");
        QVERIFY(QDir().mkpath(root + u'/' + kWorkFolder));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Desktop")));
        const QString dragged = root + QStringLiteral("/Desktop/brief v2.pdf");
        QFile file(dragged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
        file.close();
        await(db.settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root));
        await(db.settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        db.storageHealth().resetForTests();
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu, "
                                              "is_closed) VALUES (5, 1, 1, '2024-03-01T10:00:00.000', 'Ewa', "
                                              "'Ulotka A5', '%1', 0)")
                                   .arg(root + u'/' + kWorkFolder));

        AppContext context(db);
        QWidget window;
        window.setWindowTitle(QStringLiteral("orders"));
        window.resize(428, 640);
        window.move(700, 100);
        auto *view = new CommandCenter(QStringLiteral("CommandCenterReload-0"), context, db, &window);
        view->setGeometry(0, 0, 428, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!view->cards().isEmpty());
        // The cards' entry is over once each has shed the effect that draws it sliding in.
        const auto entered = [view] {
            const QList<QWidget *> rows = view->cards();
            return std::none_of(rows.cbegin(), rows.cend(), [](const QWidget *row) { return row->graphicsEffect(); });
        };
        QTRY_VERIFY(entered());
        auto *card = view->cards().first()->findChild<CommandCenterOrderCard *>();
        QVERIFY(card);
        const QPoint target = card->mapToGlobal(card->rect().center());
        const QWidget *tint = card->findChild<QWidget *>(QStringLiteral("orderCardDropTarget"));
        QVERIFY(tint);

        QProcess source;
        source.setProcessChannelMode(QProcess::SeparateChannels);
        source.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kDragSourceArgument), dragged});
        QVERIFY(source.waitForStarted());
        const auto endSource = qScopeGuard([&source] {
            source.kill();
            source.waitForFinished(5000);
        });
        QString sourceWindow;
        QTRY_VERIFY_WITH_TIMEOUT(!(sourceWindow = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--name"), QStringLiteral("^drag source$")})
                                                      .section(QLatin1Char('\n'), 0, 0))
                                      .isEmpty(),
                                 10000);
        const QPoint start = X11Program::geometryOf(sourceWindow).center();

        // Press on the source, carry the file over in small steps (the protocol follows the pointer), and stay over
        // the card, moving a pixel to and fro, until the card shows it would take the file; let go there.
        pointerTo(start);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QCOMPARE(lineOf(source), QByteArray("dragging"));
        for (int step = 1; step <= 12; ++step)
            pointerTo(start + (target - start) * step / 12);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (tint->isVisible())
                    return true;
                pointerTo(target + QPoint(1, 0));
                pointerTo(target);
                return false;
            },
            10000));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(root + u'/' + kOrderFolder + QStringLiteral("/brief v2.pdf")).isFile(),
                                 10000);
        QVERIFY(!QFileInfo::exists(root + u'/' + kWorkFolder + QStringLiteral("/brief v2.pdf")));
        QVERIFY(QFileInfo(dragged).isFile()); // copied, not moved
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = window.findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->title(), QStringLiteral("Files attached"));
        QCOMPARE(lineOf(source), QByteArray("dropped 1")); // the source was told: copied

        delete view;
        engine::Clock::setInstance(nullptr);
    }
};

// The program runs twice: as the test, and as the drag source the test starts.
QUORVEL_TEST_MAIN_WITH_CHILD(TestCardDrop, argc >= 3 && qstrcmp(argv[1], kDragSourceArgument) == 0, runDragSource)

#include "tst_card_drop.moc"
