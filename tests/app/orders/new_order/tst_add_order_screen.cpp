#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/new_order/add_order_screen.h"
#include "app/orders/new_order/client_rating_display.h"
#include "app/orders/new_order/client_rating_warning.h"
#include "app/orders/order_creator.h"
#include "app/platform/finder_utils.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/match_highlight_delegate.h"
#include "app/ui/widgets/star_rating.h"
#include "app/ui/widgets/text_limit_counter.h"
#include "engine/prefs/preferences.h"
#include "tests/support/amount_rows.h"
#include "tests/support/await.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

#include <memory>
#include <vector>

using namespace quorvel;
using namespace quorvel::app;
using tests::await;

namespace {
engine::Rows orderers(const QStringList &names)
{
    engine::Rows rows;
    for (int i = 0; i < names.size(); ++i)
        rows.append(engine::Row{{"id", i + 1}, {"nazwisko", names.at(i)}});
    return rows;
}

QStringList namesOf(const engine::Rows &rows)
{
    QStringList names;
    for (const engine::Row &row : rows)
        names.append(row.value("nazwisko").toString());
    return names;
}
} // namespace

class TestAddOrderScreen : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<AppContext> m_context;
    std::vector<std::unique_ptr<QWidget>> m_windows;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    qint64 addClient(const QString &name, bool hidden = false)
    {
        await(db().clients().insertClient(name, QString(), QString()));
        auto connection = await(db().database());
        const engine::Rows rows = await(
            connection->rawQuery(QStringLiteral("SELECT id FROM klient WHERE nazwa = ?"), QVariantList() << name));
        const qint64 id = rows.first().value("id").toLongLong();
        if (hidden)
            await(db().clients().updateClientVisibility(id, true));
        return id;
    }
    int orderCount()
    {
        auto connection = await(db().database());
        return await(connection->rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM zlecenie")))
            .first()
            .value("n")
            .toInt();
    }
    void addRatedOrder(qint64 clientId, int number, const QVariant &rating)
    {
        await(
            db().orders().insertOrder(clientId, "Bob", "x", "2026-01-01T10:00:00.000", number, 0, "/x", std::nullopt));
        auto connection = await(db().database());
        await(connection->rawUpdate(QStringLiteral("UPDATE zlecenie SET ocena_zlecenia = ? WHERE numer_zlecenia = ?"),
                                    QVariantList() << rating << number));
    }
    // The form in the program's window, where its dialogs and notices lie over it; the window stays until the test
    // ends.
    std::unique_ptr<AddOrderScreen> shownScreen()
    {
        m_windows.push_back(quorvel::tests::programWindow({400, 640}));
        auto screen = std::make_unique<AddOrderScreen>(*m_context, db());
        quorvel::tests::placeInRoot(m_windows.back().get(), screen.get());
        await(screen->whenLoaded());
        return screen;
    }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/form%1").arg(++m_counter);
        m_preferences = std::make_unique<engine::Preferences>(m_base + QStringLiteral("/preferences.ini"));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        db().resetForTests();
        db().setDatabasePath(m_base + QStringLiteral("/db"));
        DatabaseHelper::instance().storageHealth().resetForTests();
        await(
            db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_base + QStringLiteral("/root")));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("open_folder_after_order_creation"),
                                                    QStringLiteral("false")));
        m_context = std::make_unique<AppContext>(app::DatabaseHelper::instance());
        FinderUtils::setFolderOpenerForTests([](const QString &) { return true; });
    }
    void cleanup()
    {
        FinderUtils::setFolderOpenerForTests({});
        m_windows.clear();
        m_context.reset();
        engine::Preferences::setInstanceForTests(nullptr);
    }

    void ordererSuggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: all in order") << "  " << QStringList{"Bob", "Anna", "Jan"};
        QTest::newRow("matches first") << "an" << QStringList{"Anna", "Jan", "Bob"};
        QTest::newRow("any case, trimmed") << " AN " << QStringList{"Anna", "Jan", "Bob"};
        QTest::newRow("no match keeps all") << "zz" << QStringList{"Bob", "Anna", "Jan"};
    }
    void ordererSuggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(namesOf(AddOrderScreen::ordererSuggestions(orderers({"Bob", "Anna", "Jan"}), text)), expected);
    }

    void ordererMatching()
    {
        const engine::Rows rows = orderers({"Bob", "Anna"});
        QCOMPARE(AddOrderScreen::ordererMatching(rows, " aNNa "), 2);
        QCOMPARE(AddOrderScreen::ordererMatching(rows, "Ann"), std::nullopt);
        QCOMPARE(AddOrderScreen::ordererMatching(rows, ""), std::nullopt);
    }

    void descriptionSuggestions()
    {
        const QStringList history{"Logo Acme", "Poster", "logo v2"};
        QCOMPARE(AddOrderScreen::descriptionSuggestions(history, ""), history);
        QCOMPARE(AddOrderScreen::descriptionSuggestions(history, " LOGO"), (QStringList{"Logo Acme", "logo v2"}));
    }

    void starFill_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QList<double>>("fills");
        QTest::newRow("none") << 0.0 << QList<double>{0, 0, 0, 0, 0};
        QTest::newRow("fraction") << 3.5 << QList<double>{1, 1, 1, 0.5, 0};
        QTest::newRow("full") << 5.0 << QList<double>{1, 1, 1, 1, 1};
    }
    void starFill()
    {
        QFETCH(double, average);
        QFETCH(QList<double>, fills);
        for (int star = 0; star < StarRating::kStars; ++star)
            QCOMPARE(StarRating::fillOf(star, average), fills.at(star));
    }

    void matchHighlight_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("entry's own letters") << "Logo ACME"
                                             << " acme" << QStringList{"Logo ", "ACME", ""};
        QTest::newRow("first occurrence") << "logo logo"
                                          << "LOGO" << QStringList{"", "logo", " logo"};
        QTest::newRow("empty query") << "Poster"
                                     << "" << QStringList{"Poster", "", ""};
        QTest::newRow("absent") << "Poster"
                                << "zz" << QStringList{"Poster", "", ""};
    }
    void matchHighlight()
    {
        QFETCH(QString, entry);
        QFETCH(QString, query);
        QFETCH(QStringList, parts);
        const auto split = MatchHighlightDelegate::split(entry, query);
        QCOMPARE((QStringList{split.before, split.match, split.after}), parts);
    }

    // The warning needs at least one order and an average below 3.0; the warning itself loads its own average.
    void ratingWarning_data()
    {
        QTest::addColumn<QVariantList>("ratings");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no orders") << QVariantList{} << false;
        QTest::newRow("unrated order") << QVariantList{QVariant()} << true;
        QTest::newRow("exactly 3.0") << QVariantList{2, 4} << false;
        QTest::newRow("2.99") << QVariantList{2.99} << true;
        QTest::newRow("above") << QVariantList{4} << false;
    }
    void ratingWarning()
    {
        QFETCH(QVariantList, ratings);
        QFETCH(bool, shown);
        const qint64 acme = addClient("Acme");
        for (int i = 0; i < ratings.size(); ++i)
            addRatedOrder(acme, i + 1, ratings.at(i));
        auto screen = shownScreen();
        QCOMPARE(screen->ratingWarning() != nullptr, shown);
        if (shown) {
            await(screen->ratingWarning()->loaded());
            QVERIFY(screen->ratingWarning()->isVisible());
        }
    }

    // A failing rating query: the closed drop-down's display shows its error icon, an entry's keeps its indicator.
    void ratingDisplay_failure()
    {
        const qint64 acme = addClient("Acme");
        auto connection = await(db().database());
        await(connection->rawUpdate(QStringLiteral("ALTER TABLE zlecenie RENAME TO zlecenie_gone")));
        ClientRatingDisplay closedBox(db().clients(), acme, ClientRatingDisplay::OnFailure::showError);
        ClientRatingDisplay entry(db().clients(), acme);
        await(closedBox.loaded());
        await(entry.loaded());
        QVERIFY(closedBox.hasFailed() && !closedBox.isLoading());
        QVERIFY(entry.isLoading());
        await(connection->rawUpdate(QStringLiteral("ALTER TABLE zlecenie_gone RENAME TO zlecenie")));
    }

    // Enter in the description takes the highlighted suggestion (the first unless moved) and goes on to the price.
    void descriptionEnter_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 0 << "Logo Acme";
        QTest::newRow("moved") << 1 << "logo v2";
    }
    void descriptionEnter()
    {
        QFETCH(int, downs);
        QFETCH(QString, expected);
        m_preferences->setStringList("desc_history", {"Logo Acme", "Poster", "logo v2"});
        addClient("Acme");
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("descriptionField");
        auto *list = screen->window()->findChild<QListWidget *>("descriptionSuggestions");
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "LOGO");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        const QRect fieldRect(field->mapTo(screen.get(), QPoint()), field->size());
        QCOMPARE(list->geometry().topLeft(), fieldRect.bottomLeft() + QPoint(0, 1));
        QCOMPARE(list->width(), field->width());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(field, Qt::Key_Down);
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_description_suggestions.png")));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), expected);
        QVERIFY(!list->isVisible());
        QTRY_VERIFY(screen->findChild<QLineEdit *>("priceField")->hasFocus());
    }

    // A suggestion from outside keeps to its row: its pieces (before, the typed text in bold, after) are each drawn
    // isolated, so an override in one turns only that piece and never the "…" or the pieces after it, and a long one
    // is cut with "…" inside the row.
    void descriptionSuggestions_keepPiecesIsolatedAndInTheRow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Logo Acme") << QStringLiteral("acme") << false;
        QTest::newRow("override before the match")
            << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("fdp") << false;
        QTest::newRow("override after the match")
            << QStringLiteral("App4 \u202Eevil") << QStringLiteral("app4") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << QStringLiteral("nnn") << true;
        QTest::newRow("300 characters, the match at the end")
            << QString(297, u'n') + QStringLiteral("xyz") << QStringLiteral("xyz") << true;
        QTest::newRow("10 kB with overrides")
            << QStringLiteral("App4 \u202Eevil ").repeated(900) << QStringLiteral("app4") << true;
    }
    void descriptionSuggestions_keepPiecesIsolatedAndInTheRow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, query);
        QFETCH(bool, cut);
        m_preferences->setStringList("desc_history", {entry});
        addClient("Acme");
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("descriptionField");
        auto *list = screen->window()->findChild<QListWidget *>("descriptionSuggestions");
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, query);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        QVERIFY2(list->width() <= screen->width(), qPrintable(QString::number(list->width())));
        auto *delegate = qobject_cast<MatchHighlightDelegate *>(list->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualItemRect(list->item(0));
        option.widget = list;
        option.font = list->font();
        const QModelIndex row = list->model()->index(0, 0);
        const MatchHighlightDelegate::Shown shown = delegate->shownPieces(option, row);
        QCOMPARE(shown.cut, cut);
        QVERIFY(!shown.pieces.isEmpty());
        QString joined;
        for (const MatchHighlightDelegate::ShownPiece &piece : shown.pieces) {
            QVERIFY2(tests::readsAsItsFolder(piece.text), qPrintable(piece.text.left(40)));
            QFont font = option.font;
            font.setBold(piece.match);
            const int right = piece.left + QFontMetrics(font, list).horizontalAdvance(piece.text);
            QVERIFY2(right <= option.rect.right() + 1, qPrintable(QString::number(right)));
            joined += piece.text;
        }
        QCOMPARE(shown.pieces.last().text.endsWith(QChar(0x2026)), cut);
        // The typed text is the bold piece, in the entry's own letters, whenever the row has room for it.
        if (!cut)
            QVERIFY(std::any_of(shown.pieces.cbegin(), shown.pieces.cend(), [&](const auto &piece) {
                return piece.match && piece.text.compare(query, Qt::CaseInsensitive) == 0;
            }));
        if (!entry.contains(QChar(0x202E)) && !cut)
            QCOMPARE(joined, entry);
        QVERIFY(tests::savePngIfAsked(screen.get(), QStringLiteral("add_order_description_suggestion_%1.png")
                                                        .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                        .replace(u' ', u'_')
                                                        .replace(u',', u'_')));
    }

    // A click on a suggestion puts it into the field, cursor at its end, and the field keeps the focus.
    void descriptionClick()
    {
        m_preferences->setStringList("desc_history", {"Logo Acme", "Poster"});
        addClient("Acme");
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("descriptionField");
        auto *list = screen->window()->findChild<QListWidget *>("descriptionSuggestions");
        field->setFocus();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(field->text(), QStringLiteral("Poster"));
        QCOMPARE(field->cursorPosition(), 6);
        QVERIFY(!list->isVisible());
        QVERIFY(field->hasFocus());
    }

    void renderPolish()
    {
        const qint64 acme = addClient("Pracownia Graficzna Kowalski i Wspólnicy Spółka Jawna");
        await(db().clients().upsertOrderer("Anna Nowak", acme));
        S::load(QStringLiteral("pl"));
        auto screen = shownScreen();
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_screen_pl.png")));
        S::load(QStringLiteral("en"));
    }

    // Inside the panel the lists float in the panel's window; they go with the form.
    void suggestionLists_goWithTheForm()
    {
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer("Bob", acme));
        QWidget window;
        window.resize(428, 700);
        auto *screen = new AddOrderScreen(*m_context, db(), &window);
        screen->resize(428, 640);
        window.show();
        await(screen->whenLoaded());
        screen->findChild<QLineEdit *>("ordererField")->setFocus();
        auto *list = window.findChild<QListWidget *>("ordererSuggestions");
        QVERIFY(list && list->parentWidget() == &window);
        QTRY_VERIFY(list->isVisible());
        delete screen;
        QTRY_VERIFY(window.findChildren<QListWidget *>().isEmpty());
    }

    void rememberedSelections_onlyWhenTheyBelong()
    {
        const qint64 hidden = addClient("Hidden", true);
        const qint64 acme = addClient("Acme");
        addClient("Beta");
        const qint64 foreign = await(db().clients().upsertOrderer("Zed", hidden));
        const qint64 bob = await(db().clients().upsertOrderer("Bob", acme));
        await(db().clients().upsertOrderer("Anna", acme));
        m_preferences->setString("last_selected_client", QString::number(hidden));
        m_preferences->setString("last_selected_orderer", QString::number(foreign));
        auto screen = shownScreen();
        QCOMPARE(screen->selectedClientId(), acme);
        QCOMPARE(screen->selectedOrdererId(), bob);
        QCOMPARE(screen->findChild<QLineEdit *>("ordererField")->text(), QStringLiteral("Bob"));
        // Hidden clients still count as existing: nothing is removed.
        QVERIFY(m_preferences->contains("last_selected_client"));
    }

    // Choosing another client forgets the orderer and loads that client's orderers, the first one selected.
    void anotherClient_loadsItsOrderers()
    {
        const qint64 acme = addClient("Acme");
        const qint64 beta = addClient("Beta");
        await(db().clients().upsertOrderer("Bob", acme));
        const qint64 cleo = await(db().clients().upsertOrderer("Cleo", beta));
        await(db().clients().upsertOrderer("Dan", beta));
        auto screen = shownScreen();
        QCOMPARE(screen->selectedClientId(), acme);
        auto *box = screen->findChild<QComboBox *>("clientBox");
        const int betaIndex = box->findText(QStringLiteral("Beta"));
        QVERIFY(betaIndex >= 0);
        box->setCurrentIndex(betaIndex);
        emit box->activated(betaIndex);
        QCOMPARE(screen->selectedClientId(), beta);
        QTRY_COMPARE(screen->selectedOrdererId(), cleo);
        QCOMPARE(screen->findChild<QLineEdit *>("ordererField")->text(), QStringLiteral("Cleo"));
    }

    void addOrdererDialog_readsAsTyped_data()
    {
        quorvel::tests::addPrimaryRows();
    }
    // The name typed into "Add new orderer", and its placeholder while empty, read at 4.5 to 1 on the field in every
    // primary colour, with every filter the program installs.
    void addOrdererDialog_readsAsTyped()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        addClient("Acme");
        auto screen = shownScreen();
        screen->findChild<QAbstractButton *>("addOrdererSmallButton")->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>("addOrdererDialog")) != nullptr);
        auto *field = dialog->findChild<QLineEdit *>("newOrdererName");
        QTRY_VERIFY(field->isVisible());
        const auto [hint, text] = quorvel::tests::readTyping(field, QStringLiteral("Ewa Kowalska"));
        const QString name = QStringLiteral("addOrdererDialog_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(quorvel::tests::savePngIfAsked(screen->window(), name));
        qInfo("%s: typed %.2f:1 on %s, placeholder %.2f:1 on %s", qPrintable(name), text.contrast,
              qPrintable(text.fill.name()), hint.contrast, qPrintable(hint.fill.name()));
        QVERIFY2(text.contrast >= 4.5, qPrintable(QString::number(text.contrast)));
        QVERIFY2(hint.contrast >= 4.5, qPrintable(QString::number(hint.contrast)));
        dialog->reject();
    }

    // A blank name in the add-orderer dialog: the error notice, the dialog stays open and nothing is stored.
    void blankOrdererName_keepsTheDialogOpen()
    {
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer("Bob", acme));
        auto screen = shownScreen();
        screen->findChild<QAbstractButton *>("addOrdererSmallButton")->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>("addOrdererDialog")) != nullptr);
        dialog->findChild<QLineEdit *>("newOrdererName")->setText(QStringLiteral("   "));
        dialog->findChildren<QAbstractButton *>().last()->click();
        const auto notices = screen->window()->findChildren<CustomTopSnackBar *>();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->title(), QStringLiteral("Error"));
        QCOMPARE(notices.first()->message(), QStringLiteral("Please enter a name!"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(await(db().clients().queryRows(acme)).size(), 1);
        dialog->reject();
    }

    // The new orderer cannot be stored (the database's drive is full, or the row is refused): a notice says so in
    // the interface language, never in SQLite's words, and the orderer chosen before stays chosen.
    void newOrdererNotStored_saysSo_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("notice");
        QTest::newRow("drive full") << true
                                    << "Error|The orderer could not be saved: the drive holding the database is "
                                       "full. Free some space on it, then try again.";
        QTest::newRow("row refused") << false
                                     << "Error|The orderer could not be saved: the database did not accept the "
                                        "change. Please try again.";
    }
    void newOrdererNotStored_saysSo()
    {
        QFETCH(bool, full);
        const qint64 acme = addClient("Acme");
        const qint64 bob = await(db().clients().upsertOrderer("Bob", acme));
        auto screen = shownScreen();
        QTRY_COMPARE(screen->selectedOrdererId(), bob);
        auto connection = await(db().database());
        if (full) {
            // SQLite may use no page beyond those the file has: a name that needs a new page is refused with
            // SQLITE_FULL, as on a full drive.
            const QString pages =
                await(connection->rawQuery(QStringLiteral("PRAGMA page_count"))).first().at(0).toString();
            await(connection->rawQuery(QStringLiteral("PRAGMA max_page_count = ") + pages));
        } else {
            await(connection->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON osoba_zamawiajaca BEGIN "
                                                     "SELECT RAISE(ABORT, 'refused by osoba_zamawiajaca'); END")));
        }

        screen->findChild<QAbstractButton *>("addOrdererSmallButton")->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>("addOrdererDialog")) != nullptr);
        dialog->findChild<QLineEdit *>("newOrdererName")->setText(QString(5000, QLatin1Char('x')));
        dialog->findChildren<QAbstractButton *>().last()->click();

        QList<CustomTopSnackBar *> notices;
        QTRY_VERIFY(!(notices = screen->window()->findChildren<CustomTopSnackBar *>()).isEmpty());
        QCOMPARE(notices.size(), 1);
        QTEST(notices.first()->title() + QLatin1Char('|') + notices.first()->message(), "notice");
        QCOMPARE(notices.first()->kind(), SnackBarType::error);
        QCOMPARE(await(db().clients().queryRows(acme)).size(), 1);
        QCOMPARE(screen->selectedOrdererId(), bob);
        QCOMPARE(screen->findChild<QLineEdit *>("ordererField")->text(), QStringLiteral("Bob"));
    }

    void noClients_showsThePrompt()
    {
        auto screen = shownScreen();
        QVERIFY(screen->findChild<QWidget *>("firstClientPrompt")->isVisible());
        QVERIFY(screen->findChild<QWidget *>("addOrdererButton")->isVisible());
        QVERIFY(!screen->ratingWarning());
        QVERIFY(!screen->selectedClientId());
        // The prompt's button leads to the clients page.
        screen->findChild<QAbstractButton *>("addFirstClientButton")->click();
        QTRY_COMPARE(m_context->bottomSheet().requestedIndex(), int(BottomSheetNotifier::kClients));
        QVERIFY(m_context->bottomSheet().isOpen());
    }

    void typedOrdererInOtherCase_isSelectedWithStoredSpelling()
    {
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer("Bob", acme));
        const qint64 anna = await(db().clients().upsertOrderer("Anna", acme));
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("ordererField");
        field->setFocus();
        field->setText("ANNA");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen->selectedOrdererId(), anna);
        QCOMPARE(field->text(), QStringLiteral("Anna"));
        field->setText("Nobody");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(screen->selectedOrdererId(), anna);
        QCOMPARE(field->text(), QStringLiteral("Nobody"));
    }

    void twoEntersInThePrice_createOneOrder()
    {
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer("Bob", acme));
        auto screen = shownScreen();
        auto *price = screen->findChild<QLineEdit *>("priceField");
        price->setFocus();
        QTest::keyClicks(price, "12a0");
        QCOMPARE(price->text(), QStringLiteral("120")); // no letters
        QTest::keyClick(price, Qt::Key_Return);
        QTest::keyClick(price, Qt::Key_Return);
        QTRY_VERIFY(!screen->creator()->isCreating());
        QCOMPARE(orderCount(), 1);
    }

    // A client an earlier version took (a name of combining marks or fillers, its folder already on disk) gets its
    // orders in that folder; a name in the register that makes no folder at all is refused with that cause.
    void clientFromTheRegister_keepsItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0301") << QString();
        QTest::newRow("Hangul fillers only") << QStringLiteral("\u3164\u3164") << QString();
        QTest::newRow("dots only")
            << QStringLiteral("..")
            << QStringLiteral("Order not saved|No folder can be named “..”: a folder name cannot be only dots or "
                              "blanks, nor a device name such as CON, NUL or COM1. The order was not created.");
    }
    void clientFromTheRegister_keepsItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        const QString clientFolder = m_base + QStringLiteral("/root/Orders/") + name;
        if (notice.isEmpty()) {
            QVERIFY(QDir().mkpath(clientFolder + QStringLiteral("/_Docs")));
            QFile document(clientFolder + QStringLiteral("/_Docs/a"));
            QVERIFY(document.open(QIODevice::WriteOnly) && document.write("brief") == 5);
        }
        const qint64 client = addClient(name);
        await(db().clients().upsertOrderer("Bob", client));
        auto screen = shownScreen();
        QTest::keyClick(screen->findChild<QLineEdit *>("priceField"), Qt::Key_Return);
        QTRY_VERIFY(!screen->creator()->isCreating());
        const QList<CustomTopSnackBar *> notices = screen->window()->findChildren<CustomTopSnackBar *>();
        QVERIFY(!notices.isEmpty());
        if (!notice.isEmpty()) {
            QCOMPARE(notices.last()->title() + QLatin1Char('|') + notices.last()->message(), notice);
            QCOMPARE(orderCount(), 0);
            return;
        }
        QCOMPARE(notices.last()->kind(), SnackBarType::success);
        QCOMPARE(orderCount(), 1);
        auto connection = await(db().database());
        const QString work =
            await(connection->rawQuery(QStringLiteral("SELECT sciezka_katalogu FROM zlecenie"))).first().at(0).toString();
        QVERIFY2(work.startsWith(clientFolder + QLatin1Char('/')), qPrintable(work));
        QVERIFY(QFileInfo(work).isDir());
        QVERIFY(QFileInfo::exists(clientFolder + QStringLiteral("/_Docs/a")));
    }

    // The price stores what the field shows: "1200,50" is 1200.5 (the digits-only field made it 120050). Empty, the
    // order starts at 0.
    void priceStoresWhatItShows_data() { tests::addTypedAmountRows(); }
    void priceStoresWhatItShows()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, amount);
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer("Bob", acme));
        auto screen = shownScreen();
        auto *price = screen->findChild<QLineEdit *>("priceField");
        price->setFocus();
        QTest::keyClicks(price, keys);
        QCOMPARE(price->text(), shown);
        QTest::keyClick(price, Qt::Key_Return);
        QTRY_VERIFY(!screen->creator()->isCreating());
        QCOMPARE(orderCount(), 1);
        auto connection = await(db().database());
        const double stored = await(connection->rawQuery(QStringLiteral("SELECT total_cost FROM zlecenie")))
                                  .first()
                                  .value("total_cost")
                                  .toDouble();
        QCOMPARE(stored, amount.isValid() ? amount.toDouble() : 0.0);
    }

    // The description takes 50 characters as the user sees them: an emoji as the 50th is kept whole.
    void descriptionLimitCountsCharacters()
    {
        auto screen = shownScreen();
        auto *description = screen->findChild<QLineEdit *>("descriptionField");
        description->setFocus();
        QTest::keyClicks(description, QString(49, u'x'));
        QInputMethodEvent emoji;
        emoji.setCommitString(QStringLiteral("😀😀"));
        QApplication::sendEvent(description, &emoji);
        QCOMPARE(description->text(), QString(49, u'x') + QStringLiteral("😀"));
        QTest::keyClicks(description, QStringLiteral("y"));
        QCOMPARE(description->text(), QString(49, u'x') + QStringLiteral("😀"));
    }

    // The limit of the description (which names the order's folder too) is shown under the field, and a pasted
    // description longer than it is cut with a word, never silently.
    void descriptionShowsItsLimit()
    {
        auto screen = shownScreen();
        auto *description = screen->findChild<QLineEdit *>("descriptionField");
        auto *counter = screen->findChild<TextLimitCounter *>();
        QVERIFY(counter);
        QCOMPARE(counter->countText(), QStringLiteral("0/50"));
        description->setFocus();
        QTest::keyClicks(description, QStringLiteral("Poster for the spring fair"));
        QCOMPARE(counter->countText(), QStringLiteral("26/50"));
        QApplication::clipboard()->setText(QStringLiteral(", printed on both sides in A2 and A3 with bleed"));
        description->paste();
        QCOMPARE(description->text(), QStringLiteral("Poster for the spring fair, printed on both sides "));
        QCOMPARE(counter->countText(), QStringLiteral("50/50"));
        QCOMPARE(counter->cutNotice(), QStringLiteral("The text was cut: this field takes at most 50 characters."));
        QVERIFY(counter->isVisible());
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_description_cut.png")));
    }

    // A picked suggestion longer than the limit (a description stored before the limit, 10 kB) is the user's edit: it
    // is cut to 50 characters and the cut is said, by Enter and by a click alike.
    void pickedSuggestionKeepsTheLimit_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Enter") << false;
        QTest::newRow("click") << true;
    }
    void pickedSuggestionKeepsTheLimit()
    {
        QFETCH(bool, click);
        const QString longOne = QStringLiteral("Logo ") + QString(10235, u'x');
        m_preferences->setStringList("desc_history", {longOne, "Poster"});
        addClient("Acme");
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("descriptionField");
        auto *list = screen->window()->findChild<QListWidget *>("descriptionSuggestions");
        auto *counter = screen->findChild<TextLimitCounter *>();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, "Logo");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        if (click)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        else
            QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), longOne.left(50));
        QCOMPARE(counter->countText(), QStringLiteral("50/50"));
        QCOMPARE(counter->cutNotice(), QStringLiteral("The text was cut: this field takes at most 50 characters."));
    }

    // An orderer's long or strange name keeps to its suggestion row: cut with "…" before the remove button, which
    // stays in the list, and an override in it stays inside the name.
    void ordererSuggestions_keepLongAndStrangeNamesInTheRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
    }
    void ordererSuggestions_keepLongAndStrangeNamesInTheRow()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        const qint64 acme = addClient("Acme");
        await(db().clients().upsertOrderer(name, acme));
        auto screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>("ordererField");
        field->setFocus();
        auto *list = screen->window()->findChild<QListWidget *>("ordererSuggestions");
        QTRY_VERIFY(list->isVisible());
        auto *remove = screen->window()->findChild<QAbstractButton *>("removeOrderer");
        QVERIFY(remove);
        QTRY_VERIFY(remove->mapTo(list, QPoint(remove->width() - 1, 0)).x() < list->width());
        const auto *label = remove->parentWidget()->findChild<ClampedLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), name);
        const QString shown = label->shownText();
        QCOMPARE(shown.endsWith(u'…'), cut);
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown));
    }

    void deleteAndAddOrderer_selectFirstOrTheUpsertedOne()
    {
        const qint64 acme = addClient("Acme");
        const qint64 bob = await(db().clients().upsertOrderer("Bob", acme));
        const qint64 anna = await(db().clients().upsertOrderer("Anna", acme));
        m_preferences->setString("last_selected_orderer", QString::number(anna));
        auto screen = shownScreen();
        QCOMPARE(screen->selectedOrdererId(), anna);

        // Remove Anna through the suggestion list's remove button and the dialog's "Delete".
        auto *field = screen->findChild<QLineEdit *>("ordererField");
        field->setFocus();
        QTRY_VERIFY(screen->window()->findChild<QListWidget *>("ordererSuggestions")->isVisible());
        const auto removeButtons = screen->window()->findChildren<QAbstractButton *>("removeOrderer");
        QCOMPARE(removeButtons.size(), 2);
        for (QAbstractButton *remove : removeButtons)
            if (remove->parentWidget()->findChild<QLabel *>()->text() == QStringLiteral("Anna"))
                remove->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>("deleteOrdererDialog")) != nullptr);
        dialog->findChildren<QAbstractButton *>().last()->click();
        QTRY_COMPARE(await(db().clients().queryRows(acme)).size(), 1);
        QTRY_COMPARE(screen->selectedOrdererId(), bob);

        // Add "BOB": the same orderer, stored with the new spelling.
        screen->findChild<QAbstractButton *>("addOrdererSmallButton")->click();
        QTRY_VERIFY((dialog = screen->window()->findChild<QDialog *>("addOrdererDialog")) != nullptr);
        dialog->findChild<QLineEdit *>("newOrdererName")->setText(" BOB ");
        dialog->findChildren<QAbstractButton *>().last()->click();
        QTRY_COMPARE(field->text(), QStringLiteral("BOB"));
        QCOMPARE(screen->selectedOrdererId(), bob);
        QCOMPARE(await(db().clients().queryRows(acme)).size(), 1);
    }

    void render()
    {
        const qint64 acme = addClient("Acme Studio");
        await(db().clients().upsertOrderer("Anna Nowak", acme));
        await(db().clients().upsertOrderer("Jan Kowalski", acme));
        const qint64 beta = addClient("Beta Print House");
        addRatedOrder(acme, 1, 2);
        addRatedOrder(beta, 2, 4.5);
        auto screen = shownScreen();
        // The form starts with the client field: no heading above it.
        for (const QLabel *label : screen->findChildren<QLabel *>())
            QVERIFY(label->text() != QStringLiteral("Add New Order"));
        screen->setSelectedDeadline(QDateTime(QDate(2027, 3, 7), QTime(14, 30)));
        QTRY_VERIFY(screen->ratingWarning() && screen->ratingWarning()->isVisible());
        auto *rating = screen->findChild<ClientRatingDisplay *>("clientRatingDisplay");
        await(rating->loaded());
        QCOMPARE(rating->average(), 2.0);
        screen->layout()->activate();
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_screen.png")));
        // The open drop-down: each client with its own stars.
        auto *box = screen->findChild<QComboBox *>("clientBox");
        box->showPopup();
        QTRY_VERIFY(box->itemData(0, Qt::UserRole + 1).isValid());
        QVERIFY(box->view()->window()->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                                   QStringLiteral("/add_order_client_list.png")));
        box->hidePopup();
        // The orderer suggestions float over the form: the fields below them stay where they were.
        auto *price = screen->findChild<QLineEdit *>("priceField");
        screen->layout()->activate();
        const QPoint priceAt = price->pos();
        screen->findChild<QLineEdit *>("ordererField")->setFocus();
        QTRY_VERIFY(screen->window()->findChild<QListWidget *>("ordererSuggestions")->isVisible());
        QCOMPARE(price->pos(), priceAt);
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_orderer_suggestions.png")));
    }
};

QUORVEL_TEST_MAIN(TestAddOrderScreen)
#include "tst_add_order_screen.moc"
