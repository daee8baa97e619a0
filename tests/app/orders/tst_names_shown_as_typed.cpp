#include "app/data/db/database_helper.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_card.h"
#include "app/orders/card/order_note_field.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/deadlines/calendar_day_grid.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/orders/deadlines/deadline_list_item.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/orders/new_order/orderer_dialogs.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/shell/app_context.h"
#include "app/time/chips/session_chip.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {

// Names typed with what looks like markup; each must show exactly as typed.
const QString kClient = QStringLiteral("Jan <i>Kowalski");
const QString kDescription = QStringLiteral("logo <b>v2</b> &lt;final&gt;");
const QString kOrderer = QStringLiteral("Anna <u>Nowak</u> & Co");
const QString kSession = QStringLiteral("szkic <br>drugi");
const QString kNote = QStringLiteral("plan <b>A</b>\nplan &amp; B");
const QString kFile = QStringLiteral("<img src=x>.psd");

// What a label puts on the screen: the text read as markup where the label reads it so, else the text itself.
QString shownText(const QLabel *label)
{
    if (const auto *clamped = qobject_cast<const ClampedLabel *>(label))
        return clamped->shownText();
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!markup)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    // Without the invisible break opportunities a long word wraps at.
    return document.toPlainText().remove(QChar(0x200B));
}

// Every label under `root` says how it reads its text (none is left to guess at markup), and each of `names` is
// shown as typed by one of them; one that shows a whole line is as wide as the plain text.
void verifyShownAsTyped(const QWidget *root, const QStringList &names)
{
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    // A tool tip's own label, which shownToolTip() reads.
    labels.removeIf([](const QLabel *label) { return label->objectName() == QLatin1String("qtooltip_label"); });
    for (const QLabel *label : labels)
        QVERIFY2(label->textFormat() != Qt::AutoText,
                 qPrintable(QStringLiteral("%1 \"%2\" guesses at markup").arg(label->objectName(), label->text())));
    for (const QString &name : names) {
        const QLabel *showing = nullptr;
        for (const QLabel *label : labels)
            if (shownText(label).contains(name))
                showing = label;
        QVERIFY2(showing, qPrintable(QStringLiteral("nothing shows \"%1\"").arg(name)));
        if (showing->textFormat() == Qt::PlainText && !showing->wordWrap()) {
            const QMargins margins = showing->contentsMargins();
            const int textWidth = showing->sizeHint().width() - margins.left() - margins.right() -
                                  2 * showing->margin() - qMax(0, showing->indent());
            QVERIFY2(qAbs(textWidth - showing->fontMetrics().horizontalAdvance(showing->text())) <= 2,
                     qPrintable(showing->objectName()));
        }
    }
}

// What the tool tip of `widget` at `point` puts on the screen; empty when none shows.
QString shownToolTip(QWidget *widget, const QPoint &point)
{
    QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QCoreApplication::sendEvent(widget, &help);
    QString shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
            shown = shownText(qobject_cast<QLabel *>(top));
    QToolTip::hideText();
    return shown;
}

// The dialog shown over the window now.
QuorvelDialog *shownDialog(const QWidget *window)
{
    for (QuorvelDialog *dialog : window->findChildren<QuorvelDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// Names, descriptions and notes that users type show as typed wherever the orders' screens and dialogs show them:
// never read as markup by a label or a tool tip.
class TestNamesShownAsTyped : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    tests::ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        engine::TimerSource::setInstance(&m_timers);
        m_database.open(QStringLiteral("names"));
        engine::Preferences::instance().clear();
        engine::Preferences::instance().setInt(QStringLiteral("selectedClientId"), 1);
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
        m_window = tests::programWindow(QSize(420, 640));
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, '%1');"
                                              "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "opis_zlecenia, nazwisko_osoby_zamawiajacej, notatka, deadline) VALUES "
                                              "(5, 1, 7, '2026-03-10T09:00:00.000', '%2', '%3', '%4', "
                                              "'2026-03-20T15:00:00.000');"
                                              "INSERT INTO sesje_pracy (id, zlecenie_id, opis_sesji, czas_trwania, "
                                              "cena_sesji, stawka) VALUES (9, 5, '%5', 30, 50, 100)")
                                   .arg(kClient, kDescription, kOrderer, kNote, kSession));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::TimerSource::setInstance(nullptr);
        engine::Clock::setInstance(nullptr);
    }

    // The orders screen's card, expanded: the description, the orderer, the session chip and the note.
    void orderCard()
    {
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        state.viewState().expandedFlag(5).setValue(true);
        OrderNotes notes(db().orders(), state.viewState(), m_context->dateFormatPreferences());
        auto *column = new QVBoxLayout(m_window.get());
        auto *card = new OrderCard(
            state.filteredOrders().first(), state,
            OrderCard::Services{m_context->timer(), m_context->chips(), m_context->dateFormatPreferences(), {}, &notes},
            m_window.get());
        column->addWidget(card);
        column->addStretch(1);
        QTRY_VERIFY(card->findChild<SessionChip *>());
        QCoreApplication::processEvents();

        verifyShownAsTyped(card, {kDescription, kOrderer});
        auto *chip = card->findChild<SessionChip *>();
        QCOMPARE(chip->display().description, kSession);
        QCOMPARE(shownToolTip(chip, chip->rect().center()), kSession);
        auto *note = card->findChild<OrderNoteField *>();
        QTRY_COMPARE(note->text(), kNote);
        QCOMPARE(shownToolTip(note, note->rect().center()), kNote);
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("names_order_card.png")));
    }

    // The deadlines list's row draws the client and the description itself; the calendar's day tells them in its
    // tool tip.
    void deadlines()
    {
        auto *list = new DeadlinesWidget(*m_context, db().deadlineQueries(), &m_clock, &m_timers, m_window.get());
        list->setGeometry(10, 10, 400, 200);
        list->show();
        QTRY_COMPARE(list->rows().size(), 1);
        const DeadlineListItem *row = list->rows().first();
        QCOMPARE(row->clientText(), kClient);
        QVERIFY2(row->descriptionText().startsWith(QStringLiteral("logo <b>")), qPrintable(row->descriptionText()));
        verifyShownAsTyped(list, {});

        auto *calendar = new CalendarWidget(*m_context, db().deadlineQueries(), &m_clock, &m_timers, m_window.get());
        calendar->setGeometry(10, 220, 300, 260);
        calendar->show();
        const QDate day(2026, 3, 20);
        QTRY_VERIFY(calendar->isMarked(day));
        auto *grid = calendar->findChild<CalendarDayGrid *>();
        QVERIFY(grid);
        const QString tip = shownToolTip(grid, grid->cellRect(day).center());
        QVERIFY2(tip.contains(kClient) && tip.contains(kDescription), qPrintable(tip));
        verifyShownAsTyped(calendar, {});
    }

    // The command center's card: the client and the number line with the description.
    void commandCenterCard()
    {
        engine::Row row;
        row.insert(QStringLiteral("klient_nazwa"), kClient);
        row.insert(order_columns::kDescription, kDescription);
        row.insert(order_columns::kNumber, 7);
        row.insert(order_columns::kDeadline, QStringLiteral("2026-03-20T15:00:00.000"));
        auto *card = new CommandCenterOrderCard(row, m_context->dateFormatPreferences(), {}, m_window.get());
        // As wide as in the panel: a narrower card cuts the client's name with "…" beside the deadline.
        card->setGeometry(10, 10, 400, 80);
        card->show();
        verifyShownAsTyped(card, {kClient, kDescription});
        QCOMPARE(card->clientText(), kClient);
    }

    // Dialogs that name an orderer, a file, a client or an order.
    void dialogs()
    {
        (void)askDeleteOrderer(m_window.get(), kOrderer);
        auto *orderer = m_window->findChild<QuorvelDialog *>(QStringLiteral("deleteOrdererDialog"));
        QVERIFY(orderer);
        verifyShownAsTyped(orderer, {kOrderer});
        orderer->reject();

        (void)askFileConflict(m_window.get(), kFile);
        QTRY_VERIFY(shownDialog(m_window.get()));
        QuorvelDialog *conflict = shownDialog(m_window.get());
        verifyShownAsTyped(conflict, {kFile});
        conflict->reject();
        QTRY_VERIFY(!shownDialog(m_window.get()));

        (void)askForConfirmation(m_window.get(), QStringLiteral("namingDialog"), kClient, kDescription,
                                 QStringLiteral("Cancel"), QStringLiteral("OK"));
        auto *naming = m_window->findChild<QuorvelDialog *>(QStringLiteral("namingDialog"));
        QVERIFY(naming);
        verifyShownAsTyped(naming, {kClient, kDescription});
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("names_dialog.png")));
        naming->reject();
    }

    // A 300-character orderer's name in the delete question shows its start on up to three lines, cut with "…"
    // inside the card, never cut off mid-letter at the card's edge.
    void longOrdererName_isCutWithAnEllipsis()
    {
        const QString name = QString(300, u'N');
        (void)askDeleteOrderer(m_window.get(), name);
        auto *dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("deleteOrdererDialog"));
        QVERIFY(dialog);
        auto *shown = dialog->findChild<ClampedLabel *>(QStringLiteral("deleteOrdererName"));
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->text(), name);
        const QStringList lines = shown->shownText().split(u'\n');
        QVERIFY(lines.size() <= 3);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        QVERIFY(QRect(shown->mapTo(dialog, QPoint()), shown->size()).right() <= dialog->cardGeometry().right());
        for (const QString &line : lines)
            QVERIFY(shown->fontMetrics().horizontalAdvance(line) <= shown->contentsRect().width());
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("delete_orderer_long_name.png")));
        dialog->reject();
    }
};

QUORVEL_TEST_MAIN(TestNamesShownAsTyped)
#include "tst_names_shown_as_typed.moc"
