#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_note_field.h"
#include "app/orders/card/order_note_format.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/card/unsaved_note_texts.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/program_window.h"
#include "tests/support/small_drive.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::SqliteFile;

namespace f = order_note_format;

Q_DECLARE_METATYPE(DateFormatOption)

namespace {
const QDateTime kNow(QDate(2024, 12, 31), QTime(14, 5));
const QDateTime kPastDeadline(QDate(2024, 12, 30), QTime(12, 0));
constexpr qint64 kOrderId = 7;

std::optional<QString> optionalNote(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}
} // namespace

class TestOrderNotes : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualClock m_clock{kNow};
    std::unique_ptr<DateFormatPreferences> m_formats;
    std::unique_ptr<OrderViewState> m_viewState;
    std::unique_ptr<OrderNotes> m_notes;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    SqliteFile file() { return SqliteFile(db().databaseFilePath()); }
    QString storedNote()
    {
        return file().scalar(QStringLiteral("SELECT notatka FROM zlecenie WHERE id = %1").arg(kOrderId));
    }

    // One order with the note (NULL for none), its view state made as the paged load makes it.
    void addOrder(const std::optional<QString> &note)
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, opis_zlecenia, notatka) "
                                   "VALUES (%1, 1, 1, 'Plakat', %2)")
                        .arg(kOrderId)
                        .arg(note ? u'\'' + *note + u'\'' : QStringLiteral("NULL")));
        OrderEntry order;
        order.row.insert(QStringLiteral("id"), kOrderId);
        order.row.insert(QStringLiteral("is_closed"), 0);
        order.row.insert(QStringLiteral("notatka"), note ? QVariant(*note) : QVariant());
        m_viewState->initialize(order);
    }
    OrderViewState::Entry &state() { return *m_viewState->entry(kOrderId); }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("notes"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
        m_viewState = std::make_unique<OrderViewState>();
        m_notes = std::make_unique<OrderNotes>(db().orders(), *m_viewState, *m_formats);
    }
    void cleanup()
    {
        m_notes.reset();
        m_viewState.reset();
        m_formats.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // The note after one event appends its line, for every writer's entry, with the date in the user's pattern.
    void appendedLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<DateFormatOption>("pattern");
        QTest::addColumn<QVariant>("note");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("expected");
        const auto dots = DateFormatOption::dmyDots;
        const QDateTime none;
        QTest::newRow("no note: the line alone")
            << "en" << dots << QVariant() << "sent" << none << "[31.12.2024 14:05] Sent for approval";
        QTest::newRow("empty note: the line alone")
            << "en" << dots << QVariant(QString()) << "sent" << none << "[31.12.2024 14:05] Sent for approval";
        QTest::newRow("one line: a line feed between") << "en" << dots << QVariant("Klient dzwonił") << "accepted"
                                                       << none << "Klient dzwonił\n[31.12.2024 14:05] Accepted";
        QTest::newRow("sent late: overdue") << "en" << dots << QVariant() << "sent" << kPastDeadline
                                            << "[31.12.2024 14:05] Sent for approval (deadline 30.12.2024 12:00) "
                                               "(overdue)";
        QTest::newRow("accepted late, Polish") << "pl" << dots << QVariant() << "accepted" << kPastDeadline
                                               << "[31.12.2024 14:05] Akcept (deadline 30.12.2024 12:00) "
                                                  "(po terminie)";
        QTest::newRow("sent at the deadline: not late") << "en" << dots << QVariant() << "sent" << kNow
                                                        << "[31.12.2024 14:05] Sent for approval (deadline "
                                                           "31.12.2024 14:05)";
        QTest::newRow("year first") << "en" << DateFormatOption::ymdDashes << QVariant() << "sent" << kPastDeadline
                                    << "[2024-12-31 14:05] Sent for approval (deadline 2024-12-30 12:00) (overdue)";
        QTest::newRow("deadline set after the last one passed: no stamp, no mark")
            << "en" << dots << QVariant("A") << "deadline set" << QDateTime(QDate(2025, 1, 5), QTime(10, 0))
            << "A\nDeadline set for 05.01.2025 10:00";
        QTest::newRow("deadline removed")
            << "pl" << dots << QVariant() << "deadline removed" << none << "Usunięto deadline";
    }
    void appendedLine()
    {
        QFETCH(QString, language);
        QFETCH(DateFormatOption, pattern);
        QFETCH(QVariant, note);
        QFETCH(QString, event);
        QFETCH(QDateTime, deadline);
        QFETCH(QString, expected);
        S::load(language);
        await(m_formats->setFormat(pattern));
        const std::optional<QDateTime> due = deadline.isValid() ? std::optional(deadline) : std::nullopt;
        f::NoteEntry entry;
        if (event == QLatin1String("sent"))
            entry = f::sentForApprovalEntry(due, kNow, *m_formats);
        else if (event == QLatin1String("accepted"))
            entry = f::acceptedEntry(due, kNow, *m_formats);
        else if (event == QLatin1String("deadline set"))
            entry = f::deadlineSetEntry(deadline, *m_formats);
        else
            entry = f::deadlineRemovedEntry();
        QCOMPARE(f::appendedNote(optionalNote(note), f::noteLine(entry, kNow, *m_formats)), expected);
    }

    // Appending stores the whole note, then the view state follows: note, overdue flag, and the field's text as the
    // screen's own change, which no field saves again.
    void append_storesThenUpdatesTheViewState_data()
    {
        QTest::addColumn<QVariant>("note");
        QTest::addColumn<bool>("markOverdue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no note") << QVariant() << false << "[31.12.2024 14:05] Sent for approval";
        QTest::newRow("one line, late") << QVariant("Pierwsza") << true
                                        << "Pierwsza\n[31.12.2024 14:05] Sent for approval (overdue)";
    }
    void append_storesThenUpdatesTheViewState()
    {
        QFETCH(QVariant, note);
        QFETCH(bool, markOverdue);
        QFETCH(QString, expected);
        addOrder(optionalNote(note));
        await(m_notes->appendNoteEntry(kOrderId, S::current().note_sent_entry(), true, markOverdue));
        QCOMPARE(storedNote(), expected);
        QCOMPARE(state().note->value(), std::optional<QString>(expected));
        QCOMPARE(state().noteOverdue->value(), markOverdue);
        QCOMPARE(state().noteController->value(), expected);
        QVERIFY(m_viewState->takeProgrammaticNoteMark(kOrderId));
    }

    // A database that refuses the write: the caller gets the error and nothing on screen changes.
    void append_failedWriteChangesNothingOnScreen()
    {
        addOrder(QStringLiteral("Pierwsza"));
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF notatka ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(m_notes->appendNoteEntry(kOrderId, QStringLiteral("X"))));
        QCOMPARE(state().note->value(), std::optional<QString>(QStringLiteral("Pierwsza")));
        QCOMPARE(state().noteController->value(), QStringLiteral("Pierwsza"));
        QVERIFY(!m_viewState->takeProgrammaticNoteMark(kOrderId));
    }

    // What the user types is stored whole at every change and flags the note; a mark left by a replacement that
    // happened while no field was shown does not swallow the edit.
    void field_savesUserEdits_data()
    {
        QTest::addColumn<bool>("appendBeforeField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("typed") << false << " ok"
                               << "Pierwsza ok" << false;
        QTest::newRow("typed marker") << false << " (overdue)"
                                      << "Pierwsza (overdue)" << true;
        QTest::newRow("typed right after a line was appended") << true << "!"
                                                               << "Pierwsza\n[31.12.2024 14:05] Accepted!" << false;
    }
    void field_savesUserEdits()
    {
        QFETCH(bool, appendBeforeField);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, overdue);
        addOrder(QStringLiteral("Pierwsza"));
        if (appendBeforeField)
            await(m_notes->appendNoteEntry(kOrderId, S::current().note_accept_entry(), true));
        OrderNoteField field(*m_viewState, kOrderId, *m_notes);
        field.show();
        field.setFocus();
        field.end(false);
        QTest::keyClicks(&field, typed);
        QTRY_COMPARE(storedNote(), expected);
        QTRY_COMPARE(state().note->value(), std::optional<QString>(expected));
        QCOMPARE(state().noteController->value(), expected);
        QCOMPARE(state().noteOverdue->value(), overdue);
        QCOMPARE(field.showsOverdue(), overdue);
        QCOMPARE(field.palette().color(QPalette::Text), overdue ? AppColors::noteOverdue() : AppColors::textOnDark());
    }

    // A note typed while the register cannot be written: the user is told why, once however many keys failed; the
    // text stays in the field through a reload that brings the stored note and through the page being left and
    // built again, and is stored whole when the field is left once the register can be written again.
    void field_failedSaveIsToldAndKept_data()
    {
        QTest::addColumn<bool>("onADrive");
        QTest::addColumn<QString>("cause");
        S::load(QStringLiteral("en"));
        QTest::newRow("refused by the database") << false << S::current().save_failure_other();
        QTest::newRow("drive turned read-only") << true << S::current().save_failure_drive_read_only();
    }
    void field_failedSaveIsToldAndKept()
    {
        QFETCH(bool, onADrive);
        QFETCH(QString, cause);
        std::optional<quorvel::tests::SmallDrive> drive;
        if (onADrive) {
            drive.emplace(QDir::tempPath() + QStringLiteral("/notes-drive"), 4 * 1024 * 1024);
            if (!drive->mounted())
                QSKIP("no right to mount a drive here");
            db().resetForTests();
            db().setDatabasePath(drive->folder());
            await(db().database());
        }
        // What the application's context keeps for the screens built on it.
        QObject context;
        m_notes = std::make_unique<OrderNotes>(db().orders(), *m_viewState, *m_formats, nullptr, nullptr,
                                               &UnsavedNoteTexts::of(context));
        addOrder(QStringLiteral("Pierwsza"));
        auto field = std::make_unique<OrderNoteField>(*m_viewState, kOrderId, *m_notes);
        field->show();
        field->setFocus();
        field->end(false);
        const QSignalSpy told(m_notes.get(), &OrderNotes::noteNotSaved);
        if (drive)
            QVERIFY(drive->setReadOnly(true));
        else
            file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF notatka ON zlecenie "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

        QTest::keyClicks(field.get(), QStringLiteral(" ok"));
        // Behind the saves of the keys on the database's thread: once it fails, all of them have.
        QVERIFY(!await(m_notes->saveEditedNote(kOrderId, field->text())));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().at(0).toLongLong(), kOrderId);
        QCOMPARE(told.first().at(1).toString(), cause);
        QCOMPARE(storedNote(), QStringLiteral("Pierwsza"));
        OrderEntry reread;
        reread.row.insert(QStringLiteral("id"), kOrderId);
        reread.row.insert(QStringLiteral("is_closed"), 0);
        reread.row.insert(QStringLiteral("notatka"), QStringLiteral("Pierwsza"));
        m_viewState->refreshForFilterPass(reread, m_viewState->noteEditCount());
        QCOMPARE(field->text(), QStringLiteral("Pierwsza ok"));

        // The page is left and built again on the same context: its card shows what was typed, not the stored note.
        field.reset();
        m_notes.reset();
        m_viewState = std::make_unique<OrderViewState>();
        m_notes = std::make_unique<OrderNotes>(db().orders(), *m_viewState, *m_formats, nullptr, nullptr,
                                               &UnsavedNoteTexts::of(context));
        m_viewState->initialize(reread);
        field = std::make_unique<OrderNoteField>(*m_viewState, kOrderId, *m_notes);
        field->show();
        field->setFocus();
        QCOMPARE(field->text(), QStringLiteral("Pierwsza ok"));
        m_viewState->refreshForFilterPass(reread, m_viewState->noteEditCount());
        QCOMPARE(field->text(), QStringLiteral("Pierwsza ok"));
        QCOMPARE(storedNote(), QStringLiteral("Pierwsza"));

        if (drive)
            QVERIFY(drive->setReadOnly(false));
        else
            file().exec(QStringLiteral("DROP TRIGGER refuse"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field.get(), &leave);
        QTRY_COMPARE(storedNote(), QStringLiteral("Pierwsza ok"));
        QTRY_COMPARE(state().note->value(), std::optional<QString>(QStringLiteral("Pierwsza ok")));
        QVERIFY(!m_viewState->isNoteUnsaved(kOrderId));
        QCOMPARE(told.count(), 1);
        if (drive)
            await(db().closeConnection());
    }

    // The screen's own replacements reach the field with the cursor at the end and are not written back.
    void field_showsReplacementsWithoutSavingThem()
    {
        addOrder(QStringLiteral("Pierwsza"));
        OrderNoteField field(*m_viewState, kOrderId, *m_notes);
        m_viewState->setNoteControllerText(kOrderId, QStringLiteral("Z innego miejsca"));
        QCOMPARE(field.text(), QStringLiteral("Z innego miejsca"));
        QCOMPARE(field.cursorPosition(), int(field.text().size()));
        QVERIFY(!m_viewState->takeProgrammaticNoteMark(kOrderId));
        await(m_notes->appendNoteEntry(kOrderId, QStringLiteral("Linia")));
        QCOMPARE(field.text(), QStringLiteral("Pierwsza\nLinia"));
        QTest::qWait(50); // a save, were one started, would land now
        QCOMPARE(storedNote(), QStringLiteral("Pierwsza\nLinia"));
        QCOMPARE(state().note->value(), std::optional<QString>(QStringLiteral("Pierwsza\nLinia")));
    }

    // A note longer than a line edit holds by default stays whole when the user adds to it.
    void field_keepsLongNotesWhole()
    {
        const QString longNote = QString(40000, u'a');
        addOrder(longNote);
        OrderNoteField field(*m_viewState, kOrderId, *m_notes);
        field.show();
        field.setFocus();
        field.end(false);
        QTest::keyClicks(&field, QStringLiteral("b"));
        QTRY_COMPARE(storedNote(), longNote + u'b');
    }

    // Out of focus, a note longer than the field shows its beginning as a short note does, and ends in "…" at a
    // whole character; never its end with the first letter cut.
    void field_outOfFocus_showsALongNotesBeginning()
    {
        QString longNote = QStringLiteral("Alpha");
        for (int i = 0; i < 40; ++i)
            longNote += QStringLiteral(" słowo\nkolejne");
        addOrder(longNote);
        const qint64 other = kOrderId + 1;
        OrderEntry second;
        second.row.insert(QStringLiteral("id"), other);
        second.row.insert(QStringLiteral("notatka"), QStringLiteral("Alpha"));
        m_viewState->initialize(second);
        auto window = quorvel::tests::programWindow(QSize(240, 80));
        QPalette card = window->palette();
        card.setColor(QPalette::Window, AppColors::orderCard());
        window->setPalette(card);
        window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(window.get());
        auto *focus = new QLineEdit;
        auto *longField = new OrderNoteField(*m_viewState, kOrderId, *m_notes);
        auto *shortField = new OrderNoteField(*m_viewState, other, *m_notes);
        column->addWidget(focus);
        column->addWidget(longField);
        column->addWidget(shortField);
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());

        const QString shown = longField->shownText();
        QVERIFY2(shown.startsWith(QStringLiteral("Alpha słowo kolejne")) && shown.endsWith(QChar(0x2026)),
                 qPrintable(shown));
        QVERIFY(longField->fontMetrics().horizontalAdvance(shown) <= longField->width());
        // The first word is drawn where the short note draws it.
        const auto start = [&window](OrderNoteField *field) {
            const QImage image = window->grab().toImage();
            const int word = field->fontMetrics().horizontalAdvance(QStringLiteral("Alpha"));
            return image.copy(QRect(field->mapTo(window.get(), QPoint()), QSize(word, field->height())));
        };
        QCOMPARE(start(longField), start(shortField));
        QVERIFY(quorvel::tests::savePngIfAsked(window.get(), QStringLiteral("order_note_field_long.png")));

        // In focus it is a field as any other: the cursor's place is in view.
        longField->setFocus();
        QTRY_VERIFY(longField->hasFocus());
        longField->end(false);
        QVERIFY(start(longField) != start(shortField));
    }

    // "Add a note" reads on the card at 4.5 to 1 as the program draws it (in the program's window: its fonts, its root
    // style sheet and its placeholder filter), in a light, the default and a dark primary colour.
    void emptyField_hintReadsOnTheCard_data()
    {
        quorvel::tests::addPrimaryRows();
    }
    void emptyField_hintReadsOnTheCard()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        addOrder(std::nullopt);
        auto window = quorvel::tests::programWindow(QSize(300, 60));
        auto *orderCard = new QWidget;
        QPalette card = orderCard->palette();
        card.setColor(QPalette::Window, AppColors::orderCard());
        orderCard->setPalette(card);
        orderCard->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(orderCard);
        auto *field = new OrderNoteField(*m_viewState, kOrderId, *m_notes);
        column->addWidget(field);
        quorvel::tests::placeInRoot(window.get(), orderCard);
        QTRY_VERIFY(field->isVisible());
        const QImage shot = window->grab().toImage();
        // The hint alone: from the field's left to half its width, away from the icon.
        const QImage hint =
            shot.copy(QRect(field->mapTo(window.get(), QPoint()), QSize(field->width() / 2, field->height())));
        const double contrast = quorvel::tests::drawnContrast(hint, AppColors::orderCard());
        QVERIFY(quorvel::tests::savePngIfAsked(window.get(),
                                               QStringLiteral("order_note_hint_%1.png").arg(QTest::currentDataTag())));
        QVERIFY2(contrast >= AppColors::kTextContrast, qPrintable(QString::number(contrast)));
    }

    // The field on the card as it looks, empty, with a note of two lines and overdue, in both languages.
    void shots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void shots()
    {
        QFETCH(QString, language);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        addOrder(std::nullopt);
        auto window = quorvel::tests::programWindow(QSize(340, 110));
        QPalette card = window->palette();
        card.setColor(QPalette::Window, AppColors::orderCard());
        window->setPalette(card);
        window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(window.get());
        column->addWidget(new OrderNoteField(*m_viewState, kOrderId, *m_notes));
        const qint64 other = kOrderId + 1;
        OrderEntry second;
        second.row.insert(QStringLiteral("id"), other);
        second.row.insert(QStringLiteral("notatka"), S::current().note_sent_entry() + u'\n' +
                                                         S::current().note_accept_entry() + f::noteOverdueSuffix());
        m_viewState->initialize(second);
        column->addWidget(new OrderNoteField(*m_viewState, other, *m_notes));
        QTest::qWait(50);
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                    QStringLiteral("/order_note_field_%1.png").arg(language)));
    }
};

QUORVEL_TEST_MAIN(TestOrderNotes)
#include "tst_order_notes.moc"
