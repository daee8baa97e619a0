#include "app/l10n/s.h"
#include "app/orders/statement_export/column_selection_dialog.h"
#include "app/orders/statement_export/export_progress_dialog.h"
#include "app/orders/statement_export/statement_export_flow.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/real_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/toggle_switch.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/program_window.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QStyleOptionButton>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace keys = column_selection_keys;

using quorvel::tests::pngPath;

namespace {
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 0));

// What a stand-in statement writer was asked and what it answers.
struct ExportCall {
    int calls = 0;
    engine::Rows rows;
    ColumnVisibility columns;
    bool mark = false;
    bool toDocs = false;
};

QCoro::Task<bool> recordExport(ExportCall *call, bool written, QList<double> progress, engine::Rows rows,
                               ColumnVisibility columns, bool mark, std::function<void(double)> onProgress, bool toDocs)
{
    ++call->calls;
    call->rows = rows;
    call->columns = columns;
    call->mark = mark;
    call->toDocs = toDocs;
    for (const double value : std::as_const(progress))
        onProgress(value);
    co_return written;
}

StatementExportFlow::Exporter standIn(ExportCall *call, bool written, QList<double> progress = {})
{
    return [call, written, progress](engine::Rows rows, QWidget *, ColumnVisibility columns, bool mark,
                                     std::function<void(double)> onProgress, bool toDocs) {
        return recordExport(call, written, progress, std::move(rows), std::move(columns), mark, std::move(onProgress),
                            toDocs);
    };
}
} // namespace

class TestStatementExportFlow : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};

    static QuorvelDialog *columnDialog(QWidget *window)
    {
        QuorvelDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog = window->findChild<QuorvelDialog *>(QStringLiteral("columnSelectionDialog"))) !=
                       nullptr;
            }))
            return nullptr;
        return dialog;
    }
    static void press(QuorvelDialog *dialog, const QString &action)
    {
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(action), Qt::LeftButton);
    }

private slots:
    void init() { m_fixture.start(QStringLiteral("statement")); }
    void cleanup() { m_fixture.stop(); }

    // Both switches start on; Save remembers them and the columns; the next opening shows what was saved; Cancel
    // stores nothing.
    void columnDialog_remembersItsChoices()
    {
        engine::Preferences &preferences = engine::Preferences::instance();
        auto window = tests::programWindow({428, 700});
        bool done = false;
        std::optional<ColumnSelectionResult> answer;
        const auto ask = [&]() -> QCoro::Task<> {
            answer = co_await showColumnSelectionDialog(window.get(), preferences);
            done = true;
        };
        auto first = ask();
        QuorvelDialog *dialog = columnDialog(window.get());
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<ToggleSwitch *>(QStringLiteral("saveToDocs"))->isChecked());
        QVERIFY(dialog->findChild<ToggleSwitch *>(QStringLiteral("markIncluded"))->isChecked());
        QCOMPARE(dialog->findChildren<QCheckBox *>().size(), 8);
        QTest::qWait(50);
        QVERIFY(window->grab().save(pngPath(QStringLiteral("column_dialog_en.png"))));
        dialog->findChild<QCheckBox *>(QStringLiteral("column_7"))->click();
        dialog->findChild<ToggleSwitch *>(QStringLiteral("markIncluded"))->click();
        press(dialog, QStringLiteral("mainAction"));
        QTRY_VERIFY(done);
        QVERIFY(answer);
        QCOMPARE(answer->columnVisibility.size(), 8);
        QCOMPARE(answer->columnVisibility.at(7), std::pair(QStringLiteral("Podgląd"), false));
        QCOMPARE(answer->columnVisibility.at(0), std::pair(QStringLiteral("Numer"), true));
        QVERIFY(answer->saveToClientDocs);
        QVERIFY(!answer->markIncludedInStatement);
        QCOMPARE(preferences.getBool(keys::kMarkIncluded), std::optional<bool>(false));

        // Opened again: as saved. Cancel after changing everything stores nothing.
        done = false;
        auto second = ask();
        dialog = columnDialog(window.get());
        QVERIFY(!dialog->findChild<QCheckBox *>(QStringLiteral("column_7"))->isChecked());
        QVERIFY(!dialog->findChild<ToggleSwitch *>(QStringLiteral("markIncluded"))->isChecked());
        dialog->findChild<ToggleSwitch *>(QStringLiteral("saveToDocs"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("column_0"))->click();
        press(dialog, QStringLiteral("cancelAction"));
        QTRY_VERIFY(done);
        QVERIFY(!answer);
        QCOMPARE(preferences.getBool(keys::kSaveToDocs), std::optional<bool>(true));
        QVERIFY(!preferences.getString(keys::kColumnVisibility)->contains(QStringLiteral("\"Numer\":false")));
    }

    // Each column's tick box stands out from the dialog, ticked or not, and its tick from the box's fill (3 to 1, as
    // marks), in a light, the default and a dark primary colour, in the dialog as the program shows it: beside the
    // root of a window built as the program builds its own.
    void columnDialog_ticksStandOut_data()
    {
        quorvel::tests::addPrimaryRows();
    }
    void columnDialog_ticksStandOut()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        engine::Preferences::instance().setString(keys::kColumnVisibility, QStringLiteral("{\"Podgląd\":false}"));
        auto window = tests::programWindow({428, 700});
        auto pending = showColumnSelectionDialog(window.get(), engine::Preferences::instance());
        QuorvelDialog *dialog = columnDialog(window.get());
        QVERIFY(dialog);
        const QColor card = AppColors::dialogBackground();
        // What falls short as the dialog is drawn now; empty once every box and tick reads.
        const auto shortfall = [&]() -> QString {
            const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const QString &name : {QStringLiteral("column_0"), QStringLiteral("column_7")}) {
                const auto *box = dialog->findChild<QCheckBox *>(name);
                if (!box)
                    return name + QStringLiteral(" is missing");
                QStyleOptionButton option;
                option.initFrom(box);
                option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                const QImage whole = shot.copy(QRect(box->mapTo(window.get(), indicator.topLeft()), indicator.size()));
                const double standsOut = quorvel::tests::drawnContrast(whole, card);
                if (standsOut < AppColors::kMarkContrast)
                    return QStringLiteral("%1: the box %2:1 on the dialog").arg(name).arg(standsOut, 0, 'f', 2);
                if (!box->isChecked())
                    continue;
                // Inside the box's outline: its fill and the tick on it.
                const QImage inside = quorvel::tests::innerPart(whole, 3, 3);
                const QColor fill = quorvel::tests::dominantColor(inside);
                const double tick = quorvel::tests::drawnContrast(inside, fill);
                if (tick < AppColors::kMarkContrast)
                    return QStringLiteral("%1: the tick %2:1 on %3").arg(name).arg(tick, 0, 'f', 2).arg(fill.name());
            }
            return {};
        };
        QTRY_VERIFY2(shortfall().isEmpty(), qPrintable(shortfall()));
        QVERIFY(quorvel::tests::savePngIfAsked(window.get(),
                                               QStringLiteral("column_dialog_%1.png").arg(QTest::currentDataTag())));
        dialog->reject();
    }

    // The statement of the displayed orders: what is handed over, and what the answer does to the badges.
    void exportStatement_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("onlyUnsettled");
        QTest::addColumn<int>("settled");   // included_in_statement of the row afterwards
        QTest::addColumn<int>("displayed"); // orders listed afterwards
        QTest::newRow("written and marked: the badge shows") << true << true << false << 1 << 1;
        QTest::newRow("written, not marked") << true << false << false << 0 << 1;
        QTest::newRow("not written: nothing changes") << false << true << false << 0 << 1;
        QTest::newRow("only unsettled listed: the order leaves") << true << true << true << 0 << 0;
    }
    void exportStatement()
    {
        QFETCH(bool, written);
        QFETCH(bool, mark);
        QFETCH(bool, onlyUnsettled);
        QFETCH(int, settled);
        QFETCH(int, displayed);
        auto screen = m_fixture.openScreen(QStringLiteral("total_cost"), QStringLiteral("100"));
        if (onlyUnsettled) {
            // Sent here to list the unsettled orders; the database then marks what the statement wrote.
            screen->state.attachNavigation();
            screen->navigation.setRequest(OrderNavigationRequest{1, 0, true, true});
            QTRY_VERIFY(screen->state.onlyNotInStatement());
            QTRY_COMPARE(screen->state.filteredOrders().size(), 1);
            // The list is counted after its first page is shown: the marking comes after the count.
            QTRY_VERIFY(!screen->state.isLoading());
            m_fixture.file().exec(QStringLiteral("UPDATE zlecenie SET included_in_statement = 1"));
        }
        screen->shown(5)->totalCost->setValue(130.0); // a session runs
        ExportCall call;
        StatementExportFlow flow(screen->state, DatabaseHelper::instance(), engine::Preferences::instance(),
                                 standIn(&call, written, {0.5, 1.7}));
        auto window = tests::programWindow({428, 700});
        ColumnSelectionResult choice;
        choice.columnVisibility << std::pair(QStringLiteral("Numer"), true);
        choice.markIncludedInStatement = mark;
        choice.saveToClientDocs = false;
        await(flow.exportWithProgress(window.get(), choice));
        QCOMPARE(call.calls, 1);
        QCOMPARE(call.rows.size(), 1);
        QCOMPARE(call.rows.first().value(QStringLiteral("total_cost")).toDouble(), 130.0);
        QCOMPARE(call.mark, mark);
        QVERIFY(!call.toDocs);
        QTRY_VERIFY(!window->findChild<ExportProgressDialog *>());
        QTRY_COMPARE(screen->state.filteredOrders().size(), displayed);
        if (displayed)
            QCOMPARE(screen->state.filteredOrders().first()->row.value(QStringLiteral("included_in_statement")).toInt(),
                     settled);
        QVERIFY(!window->findChild<CustomTopSnackBar *>());
    }

    // A statement that cannot be saved (its client has no folder recorded for the _Docs, or the folder recorded is not
    // on the disk) ends in the statement's own notice, in the statement's language, and closes the progress dialog,
    // with nothing written and nothing marked.
    void export_unsaved_reportsTheError_data()
    {
        QTest::addColumn<QString>("clientFolder"); // in the test's folder; empty: none recorded
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder recorded") << QString() << "Nie udało się ustalić katalogu klienta.";
        QTest::newRow("folder not on the disk")
            << QStringLiteral("Orders/Atelier") << "Brak dostępu do katalogu klienta _Docs.";
    }
    void export_unsaved_reportsTheError()
    {
        QFETCH(QString, clientFolder);
        const QString folder = clientFolder.isEmpty() ? QString() : QDir(m_fixture.folder()).filePath(clientFolder);
        m_fixture.file().exec(QStringLiteral("UPDATE klient SET directory_path = '%1' WHERE id = 1").arg(folder));
        auto screen = m_fixture.openScreen(QStringLiteral("total_cost"), QStringLiteral("100"));
        StatementExportFlow flow(screen->state, DatabaseHelper::instance(), engine::Preferences::instance());
        auto window = tests::programWindow({428, 700});
        ColumnSelectionResult choice;
        await(flow.exportWithProgress(window.get(), choice));
        CustomTopSnackBar *shown = nullptr;
        QTRY_VERIFY((shown = window->findChild<CustomTopSnackBar *>()));
        QTEST(shown->message(), "message");
        QCOMPARE(shown->title(), QStringLiteral("Błąd"));
        QTRY_VERIFY(!window->findChild<ExportProgressDialog *>());
        QCOMPARE(m_fixture.stored(QStringLiteral("included_in_statement")), QStringLiteral("0"));
        if (!folder.isEmpty())
            QVERIFY(!QFileInfo::exists(folder));
    }

    // The bar runs without a value at 0 (and below), shows the share done, and is full above 1; neither Escape nor a
    // click beside it closes the dialog.
    void progressDialog()
    {
        auto window = tests::programWindow({428, 700});
        RealNotifier progress;
        auto *dialog = new ExportProgressDialog(progress, window.get());
        dialog->open();
        QVERIFY(dialog->isIndeterminate());
        QTest::qWait(50);
        QVERIFY(window->grab().save(pngPath(QStringLiteral("export_progress_en.png"))));
        progress.setValue(0.4);
        QCOMPARE(dialog->shownPermille(), 400);
        progress.setValue(1.5);
        QCOMPARE(dialog->shownPermille(), 1000);
        progress.setValue(-0.2);
        QVERIFY(dialog->isIndeterminate());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isVisible());
        dialog->accept();
    }

    // The dialogs in Polish, for a person to look at.
    void polishShots()
    {
        S::load(QStringLiteral("pl"));
        auto window = tests::programWindow({428, 700});
        auto pending = showColumnSelectionDialog(window.get(), engine::Preferences::instance());
        QuorvelDialog *dialog = columnDialog(window.get());
        QTest::qWait(50);
        QVERIFY(window->grab().save(pngPath(QStringLiteral("column_dialog_pl.png"))));
        dialog->reject();
        RealNotifier progress;
        progress.setValue(0.6);
        auto *running = new ExportProgressDialog(progress, window.get());
        running->open();
        QTest::qWait(50);
        QVERIFY(window->grab().save(pngPath(QStringLiteral("export_progress_pl.png"))));
        running->accept();
    }
};

QUORVEL_TEST_MAIN(TestStatementExportFlow)
#include "tst_statement_export_flow.moc"
