#include "app/clients/add_client_screen.h"
#include "app/clients/client_tile.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/quick_notes.h"
#include "app/orders/command_center/quick_notes_pane.h"
#include "app/orders/files_panel/order_files_panel.h"
#include "app/orders/folders/order_card_drop_target.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/tools/reference_board/reference_board_screen.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "app/ui/folder_drop/copy_only_text_drops.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {

// The action a target answered a drag event with: none when it did not take the event.
Qt::DropAction answerOf(const QDropEvent &event)
{
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// The answers a drop target gives a drag from another program: as it enters, as it moves over the target, and as it
// is let go there.
struct DragAnswers {
    Qt::DropAction enter = Qt::IgnoreAction;
    Qt::DropAction move = Qt::IgnoreAction;
    Qt::DropAction drop = Qt::IgnoreAction;
};

// Carries a drag over the middle of the target and lets it go, as the window system does: every event goes to the
// target's window, which hands it to the widget under the pointer that takes drops; a move starts from the answer
// to the enter, as the platform's does. With Shift held the source proposes a move whenever it offers one.
DragAnswers dragOver(QWidget *target, const QMimeData &mime, Qt::DropActions offered)
{
    QWindow *window = target->window()->windowHandle();
    const QPointF at = target->mapTo(target->window(), target->rect().center());
    DragAnswers answers;
    QDragEnterEvent enter(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(window, &enter);
    answers.enter = answerOf(enter);
    QDragMoveEvent move(at.toPoint(), offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    if (answers.enter != Qt::IgnoreAction) {
        move.setDropAction(answers.enter);
        move.accept();
    }
    QApplication::sendEvent(window, &move);
    answers.move = answerOf(move);
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(window, &drop);
    answers.drop = answerOf(drop);
    return answers;
}

} // namespace

// Every drop target of the program, dragged over by another program that proposes to move its file (as a file
// manager does with Shift held, or by default between folders of one drive): each takes the file as a copy, so the
// source keeps it, and a source that offers no copy at all is refused rather than told to move. The text fields take
// dragged text the same way, so that the other program keeps the text in its document.
class TestDropTargets : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    QString m_picture;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<AppContext> m_context;
    tests::ManualTimerSource m_timers;
    ReferenceBoardStore m_board;
    std::unique_ptr<QuickNotes> m_notes;
    std::unique_ptr<QWidget> m_window;
    // What a target handed on to be copied.
    QStringList m_handled;
    // The text field dragged over, for the text rows.
    QPointer<QWidget> m_field;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString docs() const { return m_base + QStringLiteral("/root/Orders/Acme/_Docs"); }

    void showWindow(QWidget *content)
    {
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the window was not exposed");
    }

    // The target of that name on a shown window, ready to take a drop of the picture.
    QWidget *target(const QString &name)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(428, 700);
        DropZoneManager &zones = DropZoneManager::instance();
        if (name == u"reference board") {
            auto *screen = new ReferenceBoardScreen(zones, m_board, m_timers);
            showWindow(screen);
            return screen;
        }
        if (name == u"order card") {
            auto *card = new QWidget;
            OrderCardDropTarget::Hooks hooks;
            hooks.zones = &zones;
            hooks.zoneId = DropZoneManager::kOrdersCard;
            hooks.acceptsDrops = [] { return true; };
            hooks.isBusy = [] { return false; };
            hooks.setBusy = [](bool) {};
            hooks.handleDrop = [this](QStringList paths) -> QCoro::Task<> {
                m_handled += paths;
                co_return;
            };
            OrderCardDropTarget::attach(card, hooks);
            zones.setActive(DropZoneManager::kOrdersCard);
            showWindow(card);
            return card;
        }
        if (name == u"files panel") {
            OrderFilesPanel::Actions actions;
            actions.isDropZoneActive = [] { return true; };
            actions.handleDrop = [this](QList<DroppedItem> items, QString) -> QCoro::Task<> {
                for (const DroppedItem &item : items)
                    m_handled.append(item.path);
                co_return;
            };
            auto *panel = new OrderFilesPanel(m_base + QStringLiteral("/order"), actions);
            showWindow(panel);
            return panel->findChild<QWidget *>(QStringLiteral("orderFilesListing"));
        }
        if (name == u"client tile") {
            const QString folder = await(db().files().createClientDirectory(QStringLiteral("Acme")));
            await(db().clients().insertClient(QStringLiteral("Acme"), QString(), folder));
            const qint64 id = *await(db().clients().getClientIdByName(QStringLiteral("Acme")));
            auto *screen = new AddClientScreen(*m_context, db(), AddClientScreen::Hooks(), &m_timers);
            showWindow(screen);
            if (!QTest::qWaitFor([screen] { return screen->isLoaded(); }, 5000))
                return nullptr;
            return screen->tileOf(id);
        }
        if (name == u"quick notes") {
            m_notes = std::make_unique<QuickNotes>(engine::Preferences::instance());
            auto *pane = new QuickNotesPane(*m_notes);
            showWindow(pane);
            return pane;
        }
        if (name == u"line field") {
            m_field = new QLineEdit;
            showWindow(m_field);
            return m_field;
        }
        if (name == u"text field") {
            auto *field = new QPlainTextEdit;
            m_field = field;
            showWindow(field);
            return field->viewport();
        }
        return nullptr;
    }

    // Whether the target took the picture in: onto the board, handed on to be copied, or copied into _Docs.
    QStringList taken(const QString &name) const
    {
        if (name == u"reference board")
            return m_board.images().isEmpty() ? QStringList() : QStringList{m_picture};
        if (name == u"client tile")
            return QDir(docs()).entryList(QDir::Files);
        if (auto *line = qobject_cast<QLineEdit *>(m_field))
            return line->text().isEmpty() ? QStringList() : QStringList{line->text()};
        if (auto *text = qobject_cast<QPlainTextEdit *>(m_field))
            return text->toPlainText().isEmpty() ? QStringList() : QStringList{text->toPlainText()};
        return m_handled;
    }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/drops%1").arg(++m_counter);
        QDir().mkpath(m_base + QStringLiteral("/order"));
        m_preferences = std::make_unique<engine::Preferences>(m_base + QStringLiteral("/preferences.ini"));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        db().resetForTests();
        db().setDatabasePath(m_base + QStringLiteral("/db"));
        db().storageHealth().resetForTests();
        await(
            db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_base + QStringLiteral("/root")));
        m_context = std::make_unique<AppContext>(db());
        DropZoneManager::instance().resetForTests();
        m_board.images().clear();
        m_handled.clear();
        CopyOnlyTextDrops::install();
        S::load(QStringLiteral("en"));
        m_picture = m_base + QStringLiteral("/Desktop/moodboard.png");
        QDir().mkpath(m_base + QStringLiteral("/Desktop"));
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_picture));
    }
    void cleanup()
    {
        m_window.reset();
        m_notes.reset();
        m_context.reset();
        engine::Preferences::setInstanceForTests(nullptr);
    }

    void dropFromASourceProposingAMove_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("offered");
        QTest::addColumn<bool>("takesTheFile");
        const int copyOrMove = int(Qt::CopyAction | Qt::MoveAction);
        const int moveOnly = int(Qt::MoveAction);
        for (const char *name : {"reference board", "order card", "files panel", "client tile", "quick notes",
                                 "line field", "text field"}) {
            const bool takes = qstrcmp(name, "quick notes") != 0;
            QTest::addRow("%s, copy or move offered", name) << QString::fromLatin1(name) << copyOrMove << takes;
            QTest::addRow("%s, only a move offered", name) << QString::fromLatin1(name) << moveOnly << false;
        }
    }
    void dropFromASourceProposingAMove()
    {
        QFETCH(QString, name);
        QFETCH(int, offered);
        QFETCH(bool, takesTheFile);
        QWidget *on = target(name);
        QVERIFY(on);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_picture)});
        // Text from another program's document, for the text fields.
        if (name.endsWith(u" field"))
            mime.setText(QStringLiteral("Proof for Ewa"));
        const Qt::DropActions actions(offered);
        // The source proposes a move: what the window would answer for a target that passed the proposal on.
        QDropEvent proposal(QPointF(), actions, &mime, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(proposal.proposedAction(), Qt::MoveAction);

        const DragAnswers answers = dragOver(on, mime, actions);
        const Qt::DropAction expected = actions.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
        QCOMPARE(answers.enter, expected);
        QCOMPARE(answers.move, expected);
        // The quick notes take a dropped file without any action: they keep nothing of it.
        QCOMPARE(answers.drop, name == u"quick notes" ? Qt::IgnoreAction : expected);
        if (takesTheFile)
            QTRY_COMPARE(taken(name).size(), 1);
        else
            QVERIFY(taken(name).isEmpty());
        QVERIFY(QFile::exists(m_picture));
    }
};

QUORVEL_TEST_MAIN(TestDropTargets)
#include "tst_drop_targets.moc"
