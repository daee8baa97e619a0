#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/order_edits/order_edit_dialogs.h"
#include "app/orders/order_edits/order_edits.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "engine/prefs/preferences.h"
#include "tests/support/amount_rows.h"
#include "tests/support/await.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QScopeGuard>
#include <QStringListModel>
#include <QTest>

#include <cerrno>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;
using Screen = quorvel::tests::OrdersScreenParts;

namespace {
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5));
// The bar of an open order: the default primary colour in the tone that stands out from the card.
const QColor kPrimary = quorvel::app::AppColors::primaryMarkOn(quorvel::app::AppColors::orderCard());
const QColor kBlue = QColor::fromRgba(0xFF1E598A);
const QColor kRed = QColor::fromRgba(0xFFAE180D);
const QColor kGrey = QColor::fromRgba(0xFF5C6158);
// The work folder's stamp of the orders' creation time, 2026-02-20 10:00.
const QString kStamp = QStringLiteral("10.00-20-02-2026");

QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString folderNames(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).join(u',');
}
} // namespace

class TestOrderEdits : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};

    SqliteFile file() const { return m_fixture.file(); }
    DatabaseHelper &db() { return m_fixture.db(); }
    QString stored(const QString &columns) const { return m_fixture.stored(columns); }
    std::unique_ptr<Screen> openScreen(const QString &columns, const QString &values, int count = 1)
    {
        return m_fixture.openScreen(columns, values, count);
    }
    QString root() const { return m_fixture.folder() + QStringLiteral("/root"); }
    QString orderFolder() const { return root() + QStringLiteral("/Orders/Atelier/1_Plakat"); }
    // The orders catalog under the test's folder, with the order's folder and its work folder named after `orderer`.
    QString makeWorkFolder(const QString &orderer)
    {
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root()));
        const QString work = orderFolder() + u'/' + orderer + u'_' + kStamp;
        if (!QDir().mkpath(work))
            qFatal("no work folder");
        return work;
    }
    // The dialog of that name over the window, once it shows.
    template <typename Field> Field *fieldOf(QWidget *window, const QString &dialog, const QString &field)
    {
        QuorvelDialog *shown = nullptr;
        if (!QTest::qWaitFor([&] { return (shown = window->findChild<QuorvelDialog *>(dialog)) != nullptr; }))
            return nullptr;
        return shown->findChild<Field *>(field);
    }
    static void clickSave(QuorvelDialog *dialog)
    {
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("mainAction")), Qt::LeftButton);
    }
    static CustomTopSnackBar *notice(QWidget *window) { return quorvel::tests::shownNotice(window, 2000); }
    static void savePng(QWidget *window, const QString &name)
    {
        QTest::qWait(50);
        QVERIFY(window->grab().save(quorvel::tests::pngPath(name)));
    }

private slots:
    void init() { m_fixture.start(QStringLiteral("edits")); }
    void cleanup() { m_fixture.stop(); }

    // Setting a deadline stores it twice, opens the order and writes an untimed line; the bar takes the deadline's
    // colour unless the order awaits acceptance.
    void setDeadline_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept
        QTest::addColumn<QColor>("bar");
        QTest::newRow("closed order: reopened, red") << "1, 0" << kRed;
        QTest::newRow("closed, awaiting acceptance: blue") << "1, 1" << kBlue;
        QTest::newRow("open order") << "0, 0" << kRed;
    }
    void setDeadline()
    {
        QFETCH(QString, flags);
        QFETCH(QColor, bar);
        auto screen = openScreen(QStringLiteral("is_closed, to_accept"), flags);
        await(screen->edits.setDeadline(5, QDateTime(QDate(2026, 4, 2), QTime(16, 30, 45))));
        const QString text = QStringLiteral("2026-04-02T16:30:00.000");
        QCOMPARE(stored(QStringLiteral("is_closed, deadline, last_deadline, notatka")),
                 QStringLiteral("0|%1|%1|Deadline set for 02.04.2026 16:30").arg(text));
        QCOMPARE(screen->entry(5).deadline->value(), std::optional<QString>(text));
        QCOMPARE(screen->entry(5).lastDeadline, std::optional<QString>(text));
        QVERIFY(screen->entry(5).open->value());
        QCOMPARE(screen->entry(5).barColor->value(), bar);
    }

    // Removing keeps the deadline in force (or the stored last one) as the last deadline and leaves open or closed.
    void removeDeadline_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, deadline, last_deadline
        QTest::addColumn<QString>("after"); // is_closed|deadline|last_deadline
        QTest::addColumn<QColor>("bar");
        QTest::newRow("open with a deadline") << "0, '2026-04-02T16:30:00.000', NULL"
                                              << "0|NULL|2026-04-02T16:30:00.000" << kPrimary;
        QTest::newRow("closed with a deadline") << "1, '2026-04-02T16:30:00.000', NULL"
                                                << "1|NULL|2026-04-02T16:30:00.000" << kGrey;
        QTest::newRow("none: the last one stays") << "0, NULL, '2026-01-05T08:00:00.000'"
                                                  << "0|NULL|2026-01-05T08:00:00.000" << kPrimary;
    }
    void removeDeadline()
    {
        QFETCH(QString, flags);
        QFETCH(QString, after);
        QFETCH(QColor, bar);
        auto screen = openScreen(QStringLiteral("is_closed, deadline, last_deadline"), flags);
        await(screen->edits.removeDeadline(5));
        QCOMPARE(stored(QStringLiteral("is_closed, deadline, last_deadline, notatka")),
                 after + QStringLiteral("|Deadline removed"));
        QCOMPARE(screen->entry(5).deadline->value(), std::nullopt);
        QCOMPARE(screen->entry(5).barColor->value(), bar);
    }

    // The picker opens on the order's past deadline; "Set deadline" without another day keeps that day and reopens
    // the order, "Remove deadline" keeps it as the last one.
    void deadlineDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("after"); // is_closed|deadline|last_deadline
        const QString old = QStringLiteral("2026-03-05T09:30:00.000");
        QTest::newRow("set") << "setDeadlineButton" << QStringLiteral("0|%1|%1").arg(old);
        QTest::newRow("remove") << "removeDeadlineButton" << QStringLiteral("1|NULL|%1").arg(old);
    }
    void deadlineDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, after);
        auto screen = openScreen(QStringLiteral("is_closed, deadline"), QStringLiteral("1, '2026-03-05T09:30:00.000'"));
        auto window = tests::programWindow();
        bool done = false;
        const auto pick = [&]() -> QCoro::Task<> {
            co_await order_edit_dialogs::pickDeadlineDate(window.get(), screen->edits, screen->state.viewState(), 5);
            done = true;
        };
        auto task = pick();
        QWidget *picker = nullptr;
        QTRY_VERIFY((picker = window->findChild<QWidget *>(QStringLiteral("deadlinePicker"))));
        QCOMPARE(picker->findChild<QLabel *>(QStringLiteral("monthTitle"))->text(), QStringLiteral("March 2026"));
        QTest::mouseClick(picker->findChild<QAbstractButton *>(button), Qt::LeftButton);
        QTRY_VERIFY(done);
        QCOMPARE(stored(QStringLiteral("is_closed, deadline, last_deadline")), after);
    }

    void ordererSuggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing typed: all in order") << " " << QStringList{"Ewa", "Anna", "Jan Nowak", "Joanna"};
        QTest::newRow("matches first, ignoring case") << "AN" << QStringList{"Anna", "Jan Nowak", "Joanna", "Ewa"};
        QTest::newRow("no match: the whole list") << "xyz" << QStringList{"Ewa", "Anna", "Jan Nowak", "Joanna"};
    }
    void ordererSuggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(OrderEdits::ordererSuggestions({"Ewa", "Anna", "Jan Nowak", "Joanna"}, typed), expected);
    }

    // A new orderer renames the work folder after them; the row and both lists take the name as typed (trimmed).
    void saveOrderer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("alreadyThere"); // folders beside the work folder
        QTest::addColumn<QString>("folders");          // the order folder's folders afterwards
        QTest::addColumn<QString>("name");             // stored orderer name
        QTest::addColumn<QString>("orderers");         // the client's orderers afterwards
        QTest::newRow("another orderer") << "  Anna " << QStringList() << "Anna_" + kStamp << "Anna"
                                         << "Anna";
        QTest::newRow("forbidden characters")
            << "A/B\\C:D\"E*F?G<H>I|J" << QStringList() << "A_B_C_D_E_F_G_H_I_J_" + kStamp << "A/B\\C:D\"E*F?G<H>I|J"
            << "A/B\\C:D\"E*F?G<H>I|J";
        QTest::newRow("format controls") << "\u202Eevil\u200B" << QStringList() << "evil_" + kStamp
                                         << "\u202Eevil\u200B"
                                         << "\u202Eevil\u200B";
        QTest::newRow("a clash takes _1")
            << "Anna" << QStringList{"Anna_" + kStamp} << "Anna_" + kStamp + ",Anna_" + kStamp + "_1"
            << "Anna"
            << "Anna";
        QTest::newRow("two clashes take _2") << "Anna" << QStringList{"Anna_" + kStamp, "Anna_" + kStamp + "_1"}
                                             << "Anna_" + kStamp + ",Anna_" + kStamp + "_1,Anna_" + kStamp + "_2"
                                             << "Anna"
                                             << "Anna";
        // A name longer than a folder's may be is cut in whole characters, the stamp kept whole and room left for
        // "_n": 255 bytes less 6 less "_" and the stamp.
        QTest::newRow("269 letters: the folder's name cut, the row keeps the name")
            << QString(269, u'o') << QStringList() << QString(232, u'o') + "_" + kStamp << QString(269, u'o')
            << QString(269, u'o');
        QTest::newRow("269 Polish letters of two bytes")
            << QString(269, u'ż') << QStringList() << QString(116, u'ż') + "_" + kStamp << QString(269, u'ż')
            << QString(269, u'ż');
        QTest::newRow("the same name: no rename") << "Ewa" << QStringList() << "Ewa_" + kStamp << "Ewa"
                                                  << "Ewa";
        QTest::newRow("letter case only: spelling rewritten, nobody deleted")
            << "EWA" << QStringList() << "EWA_" + kStamp << "EWA"
            << "EWA";
    }
    void saveOrderer()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, alreadyThere);
        QFETCH(QString, folders);
        QFETCH(QString, name);
        QFETCH(QString, orderers);
        const QString work = makeWorkFolder(QStringLiteral("Ewa"));
        for (const QString &other : alreadyThere)
            QVERIFY(QDir().mkpath(orderFolder() + u'/' + other));
        file().exec(QStringLiteral("INSERT INTO osoba_zamawiajaca (nazwisko, klient_id) VALUES ('Ewa', 1)"));
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu"),
                                 QStringLiteral("'Ewa', %1").arg(quoted(work)));
        auto window = tests::programWindow();
        QVERIFY(await(screen->edits.saveOrderer(window.get(), screen->shown(5), typed)));
        QCOMPARE(folderNames(orderFolder()), folders);
        const QString path = stored(QStringLiteral("sciezka_katalogu"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(stored(QStringLiteral("nazwisko_osoby_zamawiajacej")), name);
        QCOMPARE(file().rows(QStringLiteral("SELECT nazwisko FROM osoba_zamawiajaca ORDER BY id")).join(u','),
                 orderers);
        for (const OrderList &list : {screen->state.orders(), screen->state.filteredOrders()}) {
            QCOMPARE(list.first()->row.value(QStringLiteral("nazwisko_osoby_zamawiajacej")).toString(), name);
            QCOMPARE(list.first()->row.value(QStringLiteral("sciezka_katalogu")).toString(), path);
        }
    }

    // Nothing is saved for an empty name; a work folder outside the orders catalog keeps its name.
    void saveOrderer_refusedAndOutside()
    {
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root()));
        QVERIFY(QDir().mkpath(root() + QStringLiteral("/Orders")));
        const QString outside = m_fixture.folder() + QStringLiteral("/elsewhere/Ewa_") + kStamp;
        QVERIFY(QDir().mkpath(outside));
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu"),
                                 QStringLiteral("'Ewa', %1").arg(quoted(outside)));
        auto window = tests::programWindow();
        QVERIFY(!await(screen->edits.saveOrderer(window.get(), screen->shown(5), QStringLiteral("   "))));
        QCOMPARE(stored(QStringLiteral("nazwisko_osoby_zamawiajacej")), QStringLiteral("Ewa"));
        QVERIFY(await(screen->edits.saveOrderer(window.get(), screen->shown(5), QStringLiteral("Anna"))));
        QVERIFY(QFileInfo(outside).isDir());
        QCOMPARE(stored(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu")),
                 QStringLiteral("Anna|") + outside);
    }

    // The price: empty keeps the total the dialog opened with; the card's total follows.
    void savePrice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("total");
        QTest::newRow("a new price") << "150" << true << 150.0;
        QTest::newRow("decimal comma") << "150,25" << true << 150.25;
        QTest::newRow("unchanged: the unrounded total stays") << "120.6" << true << 120.6;
        QTest::newRow("empty: the unrounded total stays") << "" << true << 120.6;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("below zero: nothing written") << "-5" << false << 120.6;
    }
    void savePrice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(double, total);
        auto screen = openScreen(QStringLiteral("total_cost"), QStringLiteral("120.6"));
        QCOMPARE(await(screen->edits.savePrice(screen->shown(5), typed, 120.6)), saved);
        QCOMPARE(stored(QStringLiteral("total_cost")).toDouble(), total);
        QCOMPARE(screen->shown(5)->totalCost->value(), total);
        QCOMPARE(screen->state.totalDisplayedCost().value(), total);
    }

    void saveDescription()
    {
        auto screen = openScreen(QStringLiteral("opis_zlecenia"), QStringLiteral("'Plakat'"));
        QVERIFY(!await(screen->edits.saveDescription(screen->shown(5), QStringLiteral("  \n "))));
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), QStringLiteral("Plakat"));
        QVERIFY(await(screen->edits.saveDescription(screen->shown(5), QStringLiteral(" Plakat B1\n"))));
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), QStringLiteral("Plakat B1"));
        QCOMPARE(screen->state.orders().first()->row.value(QStringLiteral("opis_zlecenia")).toString(), "Plakat B1");
        QCOMPARE(screen->state.filteredOrders().first()->row.value(QStringLiteral("opis_zlecenia")).toString(),
                 "Plakat B1");
    }

    // The price dialog starts with the total unrounded and takes an amount; Save with the field emptied keeps the
    // total and still says so.
    void priceDialog()
    {
        auto screen = openScreen(QStringLiteral("total_cost"), QStringLiteral("120.6"));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), 120.6);
        auto *field = fieldOf<QLineEdit>(window.get(), QStringLiteral("editPriceDialog"), QStringLiteral("priceField"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("120.6"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("-1.5a2"));
        QCOMPARE(field->text(), QStringLiteral("1.52"));
        field->clear();
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->message(), QStringLiteral("Price updated"));
        QCOMPARE(stored(QStringLiteral("total_cost")).toDouble(), 120.6);
    }

    // The description takes 50 characters at most; blanks keep the dialog open.
    void descriptionDialog()
    {
        auto screen = openScreen(QStringLiteral("opis_zlecenia"), QStringLiteral("'Plakat'"));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        auto *field = fieldOf<QPlainTextEdit>(window.get(), QStringLiteral("editDescriptionDialog"),
                                              QStringLiteral("descriptionField"));
        QVERIFY(field);
        field->selectAll();
        QTest::keyClicks(field, QString(60, u'x'));
        QCOMPARE(field->toPlainText(), QString(50, u'x'));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("   "));
        clickSave(dialog);
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), QStringLiteral("Plakat"));
    }

    // The register refuses the write (SQLite's own error, from a trigger): the dialog says why and stays open with
    // what was typed, nothing stored; once the register takes writes again, Save stores it.
    void editDialog_failedSaveIsToldAndKept_data()
    {
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("description") << "editDescriptionDialog"
                                     << "descriptionField"
                                     << "opis_zlecenia"
                                     << "Plakat B1"
                                     << "Plakat B1";
        QTest::newRow("price") << "editPriceDialog"
                               << "priceField"
                               << "total_cost"
                               << "240"
                               << "240.0";
        QTest::newRow("orderer") << "editOrdererDialog"
                                 << "ordererField"
                                 << "nazwisko_osoby_zamawiajacej"
                                 << "Anna"
                                 << "Anna";
    }
    void editDialog_failedSaveIsToldAndKept()
    {
        QFETCH(QString, dialogName);
        QFETCH(QString, fieldName);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        auto screen = openScreen(QStringLiteral("opis_zlecenia, total_cost, nazwisko_osoby_zamawiajacej"),
                                 QStringLiteral("'Plakat', 120, 'Ewa'"));
        const QString before = this->stored(column);
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by zlecenie'); END"));
        auto window = tests::programWindow();
        QPointer<QuorvelDialog> dialog;
        if (dialogName == QLatin1String("editDescriptionDialog"))
            dialog = order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        else if (dialogName == QLatin1String("editPriceDialog"))
            dialog = order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), 120);
        else
            dialog = order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        QWidget *field = window->findChild<QWidget *>(fieldName);
        QVERIFY(field);
        const auto text = [field] {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
                return plain->toPlainText();
            return static_cast<QLineEdit *>(field)->text();
        };
        if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
            plain->selectAll();
        else
            static_cast<QLineEdit *>(field)->selectAll();
        QTest::keyClicks(field, typed);
        clickSave(dialog);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("Error"));
        QCOMPARE(shown->message(), QStringLiteral("The change could not be saved: the database did not accept the "
                                                  "change. Please try again. What you typed stays here, so you can "
                                                  "save it again."));
        QVERIFY(!shown->message().contains(QStringLiteral("refused by")));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(text(), typed);
        QCOMPARE(this->stored(column), before);

        file().exec(QStringLiteral("DROP TRIGGER refuse"));
        clickSave(dialog);
        QTRY_VERIFY(!dialog);
        QCOMPARE(this->stored(column), stored);
    }

    // The price field stores what it shows: "1200,50" is 1200.5, no longer 120050. Emptied, it keeps the total.
    void priceDialogStoresWhatItShows_data() { tests::addTypedAmountRows(); }
    void priceDialogStoresWhatItShows()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, amount);
        auto screen = openScreen(QStringLiteral("total_cost"), QStringLiteral("120.6"));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), 120.6);
        auto *field = fieldOf<QLineEdit>(window.get(), QStringLiteral("editPriceDialog"), QStringLiteral("priceField"));
        QVERIFY(field);
        field->clear();
        QTest::keyClicks(field, keys);
        QCOMPARE(field->text(), shown);
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        const double expected = amount.isValid() ? amount.toDouble() : 120.6;
        QCOMPARE(stored(QStringLiteral("total_cost")).toDouble(), expected);
        QCOMPARE(screen->shown(5)->totalCost->value(), expected);
    }

    // Opened on a stored total and saved unchanged, the price keeps the total to the last digit (it was rounded to
    // a whole number before: 107.75 became 108).
    void priceDialogKeepsAnUnchangedTotal_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("107.75") << 107.75 << "107.75";
        QTest::newRow("95.5") << 95.5 << "95.5";
        QTest::newRow("whole") << 1200.0 << "1200";
        QTest::newRow("a total summed from sessions") << 107.3333333 << "107.33";
    }
    void priceDialogKeepsAnUnchangedTotal()
    {
        QFETCH(double, total);
        QFETCH(QString, shown);
        auto screen = openScreen(QStringLiteral("total_cost"), QString::number(total, 'g', 10));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), total);
        auto *field = fieldOf<QLineEdit>(window.get(), QStringLiteral("editPriceDialog"), QStringLiteral("priceField"));
        QVERIFY(field);
        QCOMPARE(field->text(), shown);
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        QCOMPARE(stored(QStringLiteral("total_cost")).toDouble(), total);
    }

    // The description dialog shows the stored description whole, however long, and saving it unchanged stores it
    // unchanged: no cut at 50, no half of an emoji at the cut.
    void descriptionDialogKeepsAnUnchangedDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("longer than the limit") << QString(49, u'x') + QStringLiteral(" and eleven more");
        QTest::newRow("emoji at the 50th character") << QString(49, u'x') + QStringLiteral("😀 tail");
        QTest::newRow("flag and accents at the limit")
            << QString(48, u'x') + QStringLiteral("e\u0301🇵🇱") + QStringLiteral("🇩🇪");
    }
    void descriptionDialogKeepsAnUnchangedDescription()
    {
        QFETCH(QString, description);
        auto screen = openScreen(QStringLiteral("opis_zlecenia"), quoted(description));
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), description);
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        auto *field = fieldOf<QPlainTextEdit>(window.get(), QStringLiteral("editDescriptionDialog"),
                                              QStringLiteral("descriptionField"));
        QVERIFY(field);
        QCOMPARE(field->toPlainText(), description);
        QVERIFY(tests::savePngIfAsked(window.get(),
                                      QStringLiteral("edit_description_%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')),
                                      50));
        // Typing at the end of a text already past the limit is refused; the text stays whole.
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, QStringLiteral("!"));
        QCOMPARE(field->toPlainText(), description);
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), description);
    }

    // A long stored description fills the field's five lines at the dialog's width (it was one line high, showing a
    // letter of a 10 kB description); a short one keeps the field one line high.
    void descriptionDialogShowsUpToFiveLines_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << QStringLiteral("Plakat") << 1;
        QTest::newRow("300 characters of words") << QStringLiteral("Plakat A2 ").repeated(30) << 5;
        QTest::newRow("10 kB without a blank") << QString(10240, u'D') << 5;
    }
    void descriptionDialogShowsUpToFiveLines()
    {
        QFETCH(QString, description);
        QFETCH(int, lines);
        auto screen = openScreen(QStringLiteral("opis_zlecenia"), quoted(description));
        auto window = tests::programWindow();
        order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        auto *field = fieldOf<QPlainTextEdit>(window.get(), QStringLiteral("editDescriptionDialog"),
                                              QStringLiteral("descriptionField"));
        QVERIFY(field);
        const int lineSpacing = field->fontMetrics().lineSpacing();
        QTRY_VERIFY2(field->viewport()->height() >= lines * lineSpacing,
                     qPrintable(QString::number(field->viewport()->height())));
        // Every line fits the field's width, and none is scrolled sideways with the caret at its end (the text was
        // laid out wider than the field once its scroll bar came, each line's first letters cut as the caret moved).
        QTRY_COMPARE(field->horizontalScrollBar()->maximum(), 0);
        field->moveCursor(QTextCursor::Start);
        for (int line = 0; line < lines; ++line) {
            field->moveCursor(QTextCursor::EndOfLine);
            QCOMPARE(field->horizontalScrollBar()->value(), 0);
            field->moveCursor(QTextCursor::Down);
        }
        QVERIFY(tests::savePngIfAsked(window.get(),
                                      QStringLiteral("edit_description_lines_%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')),
                                      50));
    }

    // An emoji typed as the 50th character is kept whole (it was stored as "?", half of it cut off).
    void descriptionDialogKeepsAnEmojiAtTheLimit()
    {
        auto screen = openScreen(QStringLiteral("opis_zlecenia"), QStringLiteral("'Plakat'"));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        auto *field = fieldOf<QPlainTextEdit>(window.get(), QStringLiteral("editDescriptionDialog"),
                                              QStringLiteral("descriptionField"));
        QVERIFY(field);
        field->selectAll();
        QTest::keyClicks(field, QString(49, u'x'));
        QInputMethodEvent emoji;
        emoji.setCommitString(QStringLiteral("😀😀"));
        QApplication::sendEvent(field, &emoji);
        const QString expected = QString(49, u'x') + QStringLiteral("😀");
        QCOMPARE(field->toPlainText(), expected);
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        QCOMPARE(stored(QStringLiteral("opis_zlecenia")), expected);
    }

    // The orderer field offers the client's orderers, matches first; choosing one puts it in the field; Save renames.
    void ordererDialog()
    {
        const QString work = makeWorkFolder(QStringLiteral("Ewa"));
        file().exec(QStringLiteral("INSERT INTO osoba_zamawiajaca (nazwisko, klient_id) VALUES ('Ewa', 1), "
                                   "('Bartek', 1), ('Ola', 1), ('Oskar', 2)"));
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu"),
                                 QStringLiteral("'Ewa', %1").arg(quoted(work)));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        auto *field =
            fieldOf<QLineEdit>(window.get(), QStringLiteral("editOrdererDialog"), QStringLiteral("ordererField"));
        QVERIFY(field);
        QTRY_VERIFY(field->completer());
        field->clear();
        QTest::keyClicks(field, QStringLiteral("ar"));
        auto *model = qobject_cast<QStringListModel *>(field->completer()->model());
        QCOMPARE(model->stringList(), (QStringList{"Bartek", "Ewa", "Ola"}));
        QTRY_VERIFY(field->completer()->popup()->isVisible());
        QVERIFY(field->completer()->popup()->maximumHeight() <= order_edit_dialogs::kSuggestionsMaxHeight);
        QAbstractItemView *list = field->completer()->popup();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("Bartek"));
        QCOMPARE(field->cursorPosition(), 6);
        QPointer<QuorvelDialog> guard(dialog);
        clickSave(dialog);
        QTRY_VERIFY(!guard);
        QCOMPARE(folderNames(orderFolder()), "Bartek_" + kStamp);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->message(), QStringLiteral("Orderer updated"));
    }

    // A work folder the system will not rename (its parent folder may not be written, the drive is read-only): the
    // dialog stays with what was typed, a notice says why, and the register keeps the old orderer, as the folder does.
    void ordererDialog_folderNotRenamed_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("access denied") << EACCES << "access was denied";
        QTest::newRow("read-only drive") << EROFS << "the drive is read-only";
    }
    void ordererDialog_folderNotRenamed()
    {
        QFETCH(int, code);
        QFETCH(QString, cause);
        const QString work = makeWorkFolder(QStringLiteral("Ewa"));
        file().exec(QStringLiteral("INSERT INTO osoba_zamawiajaca (nazwisko, klient_id) VALUES ('Ewa', 1)"));
        auto disk = std::make_shared<tests::ScriptedDisk>();
        disk->refuseRenamesFrom(work, -1, code);
        db().storageHealth().setFileSystem(disk);
        const auto realDisk = qScopeGuard([this] { db().storageHealth().setFileSystem(nullptr); });
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu"),
                                 QStringLiteral("'Ewa', %1").arg(quoted(work)));
        auto window = tests::programWindow();
        QPointer<QuorvelDialog> dialog =
            order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        auto *field =
            fieldOf<QLineEdit>(window.get(), QStringLiteral("editOrdererDialog"), QStringLiteral("ordererField"));
        QVERIFY(field);
        field->setText(QStringLiteral("Anna"));
        clickSave(dialog);
        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("Error"));
        QCOMPARE(shown->message(), QStringLiteral("The orderer was not changed: the folder Ewa_%1 could not be renamed "
                                                  "(%2).")
                                       .arg(kStamp, cause));
        QVERIFY(dialog);
        QCOMPARE(field->text(), QStringLiteral("Anna"));
        QCOMPARE(folderNames(orderFolder()), "Ewa_" + kStamp);
        QCOMPARE(stored(QStringLiteral("nazwisko_osoby_zamawiajacej, sciezka_katalogu")), "Ewa|" + work);
        QCOMPARE(file().rows(QStringLiteral("SELECT nazwisko FROM osoba_zamawiajaca ORDER BY id")).join(u','),
                 QStringLiteral("Ewa"));
        QCOMPARE(screen->shown(5)->row.value(QStringLiteral("nazwisko_osoby_zamawiajacej")).toString(),
                 QStringLiteral("Ewa"));
    }

    // The orderer field's list keeps a long or strange name to its row: cut with "…" (whole in the tool tip), the list
    // no wider than the field, and an override in a name turns only that name.
    void ordererDialog_listKeepsNamesInTheirRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Anna Nowak ").repeated(930).trimmed() << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("300 characters ending in an override")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void ordererDialog_listKeepsNamesInTheirRows()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        file().exec(QStringLiteral("INSERT INTO osoba_zamawiajaca (nazwisko, klient_id) VALUES ('%1', 1)").arg(name));
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej"), QStringLiteral("'Ewa'"));
        auto window = tests::programWindow();
        QuorvelDialog *dialog =
            order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        QPointer<QuorvelDialog> guard(dialog);
        const auto close = qScopeGuard([guard] {
            if (guard)
                guard->reject();
        });
        auto *field =
            fieldOf<QLineEdit>(window.get(), QStringLiteral("editOrdererDialog"), QStringLiteral("ordererField"));
        QVERIFY(field);
        QTRY_VERIFY(field->completer());
        field->clear();
        QTest::keyClicks(field, name.left(2));
        QAbstractItemView *list = field->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        QVERIFY2(list->width() <= window->width(), qPrintable(QString::number(list->width())));
        auto *delegate = qobject_cast<NameItemDelegate *>(list->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex row = list->model()->index(0, 0);
        QCOMPARE(row.data().toString(), name);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualRect(row);
        option.widget = list;
        const ElidedTextTips::Lines shown = delegate->shownText(option, row);
        QCOMPARE(shown.cut, cut);
        const QString line = shown.lines.value(0);
        QVERIFY2(tests::readsAsItsFolder(line), qPrintable(line));
        QVERIFY(tests::savePngIfAsked(list, QStringLiteral("edit_orderer_list_%1.png")
                                                .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                .replace(u' ', u'_')));
    }

    // Each dialog as the user sees it, in English and in Polish.
    void dialogsReadAsTyped_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        const struct {
            const char *dialog;
            const char *field;
            const char *typed;
        } dialogs[] = {{"editPriceDialog", "priceField", "1249.50"},
                       {"editDescriptionDialog", "descriptionField", "Plakat A2 na wystawe"},
                       {"editOrdererDialog", "ordererField", "Ewa Kowalska"}};
        for (const auto &primary : tests::kTestedPrimaries)
            for (const auto &each : dialogs)
                QTest::addRow("%s, %s", each.dialog, primary.name)
                    << primary.color << QString::fromLatin1(each.dialog) << QString::fromLatin1(each.field)
                    << QString::fromUtf8(each.typed);
    }
    // What is typed into a card's edit dialog, and its placeholder while the field is empty, read at 4.5 to 1 on the
    // field in every primary colour, with every filter and style the program installs (typed text showed white on
    // white once the placeholder filter had given the field a palette).
    void dialogsReadAsTyped()
    {
        QFETCH(QRgb, primary);
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const tests::ScopedPrimaryColor colour(primary);
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, opis_zlecenia, total_cost"),
                                 QStringLiteral("'Ewa', 'Plakat', 120"));
        auto window = tests::programWindow({428, 700});
        if (dialog == QLatin1String("editPriceDialog"))
            order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), 120);
        else if (dialog == QLatin1String("editDescriptionDialog"))
            order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        else
            order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        auto *input = fieldOf<QWidget>(window.get(), dialog, field);
        QVERIFY(input);
        QTRY_VERIFY(input->isVisible());
        const auto [hint, text] = tests::readTyping(input, typed);
        const QString name = QStringLiteral("%1_%2.png").arg(dialog, QString::fromLatin1(QTest::currentDataTag()).section(u' ', -1));
        QVERIFY(tests::savePngIfAsked(window.get(), name));
        qInfo("%s: typed %.2f:1 on %s, placeholder %.2f:1 on %s", qPrintable(name), text.contrast,
              qPrintable(text.fill.name()), hint.contrast, qPrintable(hint.fill.name()));
        QVERIFY2(text.contrast >= 4.5, qPrintable(QString::number(text.contrast)));
        QVERIFY2(hint.contrast >= 4.5, qPrintable(QString::number(hint.contrast)));
    }

    void dialogsRendered_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void dialogsRendered()
    {
        QFETCH(QString, language);
        S::load(language);
        file().exec(QStringLiteral("INSERT INTO osoba_zamawiajaca (nazwisko, klient_id) VALUES ('Ewa Kowalska', 1), "
                                   "('Bartłomiej Wiśniewski-Zawadzki', 1)"));
        auto screen = openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, opis_zlecenia, total_cost"),
                                 QStringLiteral("'Ewa Kowalska', 'Plakat A2 na wystawę', 1249.5"));
        auto window = tests::programWindow({428, 700});
        QuorvelDialog *orderer =
            order_edit_dialogs::showEditOrdererDialog(window.get(), screen->edits, screen->shown(5));
        auto *field =
            fieldOf<QLineEdit>(window.get(), QStringLiteral("editOrdererDialog"), QStringLiteral("ordererField"));
        QTRY_VERIFY(field->completer());
        savePng(window.get(), QStringLiteral("edit_orderer_%1.png").arg(language));
        field->completer()->complete();
        QTRY_VERIFY(field->completer()->popup()->isVisible());
        QVERIFY(field->completer()->popup()->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                                         QStringLiteral("/edit_orderer_list_%1.png").arg(language)));
        orderer->reject();
        QuorvelDialog *price =
            order_edit_dialogs::showEditPriceDialog(window.get(), screen->edits, screen->shown(5), 1249.5);
        savePng(window.get(), QStringLiteral("edit_price_%1.png").arg(language));
        price->reject();
        QuorvelDialog *description =
            order_edit_dialogs::showEditDescriptionDialog(window.get(), screen->edits, screen->shown(5));
        savePng(window.get(), QStringLiteral("edit_description_%1.png").arg(language));
        description->reject();
        S::load(QStringLiteral("en"));
    }
};

QUORVEL_TEST_MAIN(TestOrderEdits)
#include "tst_order_edits.moc"
