#include "app/data/database_helper.h"
#include "app/data/finder_utils.h"
#include "app/data/storage_health_service.h"
#include "app/orders/add_order_screen.h"
#include "app/orders/order_creator.h"
#include "app/shell/app_context.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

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
    std::unique_ptr<AddOrderScreen> shownScreen()
    {
        auto screen = std::make_unique<AddOrderScreen>();
        screen->resize(400, 640);
        screen->show();
        await(screen->initialLoad());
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
        StorageHealthService::instance().resetForTests();
        await(db().insertOrUpdateSetting(QStringLiteral("directory_path"), m_base + QStringLiteral("/root")));
        await(db().insertOrUpdateSetting(QStringLiteral("open_folder_after_order_creation"), QStringLiteral("false")));
        m_context = std::make_unique<AppContext>();
        FinderUtils::setFolderOpenerForTests([](const QString &) { return true; });
    }
    void cleanup()
    {
        FinderUtils::setFolderOpenerForTests({});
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

    void noClients_showsThePrompt()
    {
        auto screen = shownScreen();
        QVERIFY(screen->findChild<QWidget *>("firstClientPrompt")->isVisible());
        QVERIFY(screen->findChild<QWidget *>("addOrdererButton")->isVisible());
        QVERIFY(!screen->findChild<QLabel *>("ratingWarning")->isVisible());
        QVERIFY(!screen->selectedClientId());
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
        QCOMPARE(price->text(), QStringLiteral("120")); // digits only
        QTest::keyClick(price, Qt::Key_Return);
        QTest::keyClick(price, Qt::Key_Return);
        QTRY_VERIFY(!screen->creator()->isCreating());
        QCOMPARE(orderCount(), 1);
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
        QTRY_VERIFY(screen->findChild<QListWidget *>("ordererSuggestions")->isVisible());
        const auto removeButtons = screen->findChildren<QAbstractButton *>("removeOrderer");
        QCOMPARE(removeButtons.size(), 2);
        for (QAbstractButton *remove : removeButtons)
            if (remove->parentWidget()->findChild<QLabel *>()->text() == QStringLiteral("Anna"))
                remove->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<QDialog *>("deleteOrdererDialog")) != nullptr);
        dialog->findChildren<QAbstractButton *>().last()->click();
        QTRY_COMPARE(await(db().clients().queryRows(acme)).size(), 1);
        QTRY_COMPARE(screen->selectedOrdererId(), bob);

        // Add "BOB": the same orderer, stored with the new spelling.
        screen->findChild<QAbstractButton *>("addOrdererSmallButton")->click();
        QTRY_VERIFY((dialog = screen->findChild<QDialog *>("addOrdererDialog")) != nullptr);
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
        await(db().orders().insertOrder(acme, "Anna Nowak", "x", "2026-01-01T10:00:00.000", 1, 0, "/x", std::nullopt));
        auto connection = await(db().database());
        await(connection->rawUpdate(QStringLiteral("UPDATE zlecenie SET ocena_zlecenia = 2")));
        auto screen = shownScreen();
        screen->setSelectedDeadline(QDateTime(QDate(2027, 3, 7), QTime(14, 30)));
        QTRY_VERIFY(screen->findChild<QLabel *>("ratingWarning")->isVisible());
        QVERIFY(screen->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/add_order_screen.png")));
    }
};

QUORVEL_TEST_MAIN(TestAddOrderScreen)
#include "tst_add_order_screen.moc"
