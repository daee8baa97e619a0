#include "app/data/stores/session_store.h"
#include "app/time/chips/session_dialogs.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "tests/app/time/chips/chips_fixture.h"
#include "tests/support/amount_rows.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {

QCoro::Task<QString> giveFolder(QString path)
{
    co_return path;
}

} // namespace

class TestSessionDialogs : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<tests::ChipsFixture> m_world;
    tests::Callbacks m_callbacks;

    void open(const QString &language = QStringLiteral("en"))
    {
        m_world = std::make_unique<tests::ChipsFixture>(
            QDir::tempPath() + QStringLiteral("/chipdialogs%1").arg(++m_counter), language);
        m_callbacks.calls.clear();
    }
    QLineEdit *edit(QuorvelDialog *dialog, const QString &name)
    {
        return dialog->content()->findChild<QLineEdit *>(name);
    }
    void press(QuorvelDialog *dialog, int action)
    {
        qobject_cast<QAbstractButton *>(dialog->actions().at(action))->click();
    }
    QFuture<bool> addCorrection(const QString &folder)
    {
        return session_dialogs::showAddCorrectionDialog(m_world->window(), tests::ChipsFixture::db().sessions(), 1,
                                                        m_callbacks.updated(), m_callbacks.changed(),
                                                        [folder] { return giveFolder(folder); });
    }

private slots:
    void initTestCase() { engine::FontLoader::loadBundledFonts(); }
    void cleanup() { m_world.reset(); }

    void addRevisionPriceFieldsExcludeEachOther()
    {
        open();
        const QFuture<bool> answer = addCorrection(QString());
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("addCorrectionDialog"));
        QLineEdit *fixed = edit(dialog, QStringLiteral("fixedPrice"));
        QLineEdit *rate = edit(dialog, QStringLiteral("rate"));
        QVERIFY(fixed->isEnabled() && rate->isEnabled());
        QTest::keyClicks(rate, QStringLiteral("80"));
        QVERIFY(!fixed->isEnabled());
        rate->clear();
        QTest::keyClicks(fixed, QStringLiteral("12a5"));
        QCOMPARE(fixed->text(), QStringLiteral("125"));
        QVERIFY(!rate->isEnabled());
        QVERIFY(rate->text().isEmpty());
        fixed->clear();
        QVERIFY(rate->isEnabled() && fixed->isEnabled());

        // Without a folder the dialog stays open and nothing is added.
        press(dialog, 1);
        QTest::qWait(20);
        QVERIFY(m_world->dialog(QStringLiteral("addCorrectionDialog")));
        QVERIFY(!answer.isFinished());
        QCOMPARE(m_world->file().scalar(QStringLiteral("SELECT count(*) FROM sesje_poprawkowe")), QStringLiteral("0"));
        press(dialog, 0);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), false);
    }

    // Every money field of the session dialogs stores what it shows (a decimal comma is no longer dropped, which made
    // "120,5" a rate of 1205). Left empty, an added session takes the default rate of 80 and an edited one keeps its
    // stored rate of 50.
    void amountFieldsStoreWhatTheyShow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("stored");
        const QList<std::pair<QString, QVariant>> fields{{QStringLiteral("add work session: rate"), 80.0},
                                                         {QStringLiteral("add revision: fixed price"), QVariant()},
                                                         {QStringLiteral("add revision: rate"), 80.0},
                                                         {QStringLiteral("edit work session: rate"), 50.0}};
        for (const auto &[field, whenEmpty] : fields) {
            for (const tests::TypedAmount &typed : tests::typedAmounts())
                QTest::addRow("%s, %s", qPrintable(field), typed.name)
                    << field << typed.keys << typed.shown << (typed.amount.isValid() ? typed.amount : whenEmpty);
        }
    }
    void amountFieldsStoreWhatTheyShow()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, stored);
        open();
        await(tests::ChipsFixture::db().settings().insertOrUpdateSetting(QStringLiteral("default_rate"),
                                                                         QStringLiteral("80")));
        QTemporaryDir folder;
        SessionStore &sessions = tests::ChipsFixture::db().sessions();
        QFuture<bool> answer;
        QString input = QStringLiteral("rate");
        QString query = QStringLiteral("SELECT stawka FROM sesje_pracy");
        if (field.startsWith(QStringLiteral("add work"))) {
            answer = session_dialogs::showAddWorkSessionDialog(m_world->window(), sessions, 1, m_callbacks.updated(),
                                                               m_callbacks.changed());
        } else if (field.startsWith(QStringLiteral("add revision"))) {
            answer = addCorrection(folder.path());
            if (field.endsWith(QStringLiteral("fixed price"))) {
                input = QStringLiteral("fixedPrice");
                query = QStringLiteral(
                    "SELECT CASE typ_wyceny WHEN 'fixed_price' THEN cena_sesji END FROM sesje_poprawkowe");
            } else {
                query = QStringLiteral("SELECT stawka FROM sesje_poprawkowe");
            }
        } else {
            m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 50, QStringLiteral("stawka"),
                                QStringLiteral("50"));
            answer = session_dialogs::showEditWorkSessionDialog(m_world->window(), sessions,
                                                                m_world->rows(ChipList::kWorkType).at(0), 1,
                                                                m_callbacks.updated(), m_callbacks.changed());
        }
        QuorvelDialog *dialog = m_world->window()->findChild<QuorvelDialog *>();
        QVERIFY(dialog);
        QLineEdit *amount = edit(dialog, input);
        amount->clear();
        QTest::keyClicks(amount, keys);
        QCOMPARE(amount->text(), shown);
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QTRY_COMPARE(m_callbacks.calls.size(), 2);
        const QString written = m_world->file().scalar(query);
        QVERIFY2(tests::sameAmount(written, stored), qPrintable(written));
    }

    // The edit dialogs start with the stored amounts unrounded; saved unchanged, they keep them to the last digit.
    void editDialogsKeepUnchangedAmounts()
    {
        open();
        m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 50, QStringLiteral("stawka"), QStringLiteral("95.5"));
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 0, 0, 107.75, QStringLiteral("typ_wyceny"),
                            QStringLiteral("'fixed_price'"));
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 30, 0, 53.6666667, QStringLiteral("typ_wyceny, stawka"),
                            QStringLiteral("'special_hourly', 107.3333333"));
        SessionStore &sessions = tests::ChipsFixture::db().sessions();

        QFuture<bool> answer = session_dialogs::showEditWorkSessionDialog(m_world->window(), sessions,
                                                                          m_world->rows(ChipList::kWorkType).at(0), 1,
                                                                          m_callbacks.updated(), m_callbacks.changed());
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("editWorkSessionDialog"));
        QCOMPARE(edit(dialog, QStringLiteral("rate"))->text(), QStringLiteral("95.5"));
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());

        const engine::Rows revisions = m_world->rows(ChipList::kCorrectionType);
        QStringList shown;
        for (const engine::Row &revision : revisions) {
            answer = session_dialogs::showEditCorrectionDialog(m_world->window(), sessions, revision, 1,
                                                               m_callbacks.updated(), m_callbacks.changed());
            QTRY_VERIFY(m_world->dialog(QStringLiteral("editCorrectionDialog")));
            dialog = m_world->dialog(QStringLiteral("editCorrectionDialog"));
            shown << edit(dialog, QStringLiteral("fixedPrice"))->text() + u'/' +
                         edit(dialog, QStringLiteral("rate"))->text();
            press(dialog, 1);
            QTRY_VERIFY(answer.isFinished());
            QTRY_VERIFY(!m_world->dialog(QStringLiteral("editCorrectionDialog")));
        }
        shown.sort();
        QCOMPARE(shown, QStringList({QStringLiteral("/107.33"), QStringLiteral("107.75/")}));
        QCOMPARE(m_world->file().scalar(QStringLiteral("SELECT stawka FROM sesje_pracy")).toDouble(), 95.5);
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT typ_wyceny, cena_sesji FROM sesje_poprawkowe "
                                                     "WHERE typ_wyceny = 'fixed_price'")),
                 QStringList({QStringLiteral("fixed_price|107.75")}));
        QCOMPARE(m_world->file()
                     .scalar(QStringLiteral("SELECT stawka FROM sesje_poprawkowe "
                                            "WHERE typ_wyceny = 'special_hourly'"))
                     .toDouble(),
                 107.3333333);
    }

    void addRevisionWritesItsInfoFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fixedPrice");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("info");
        QTest::newRow("fixed, en")
            << "en"
            << "  Second proof "
            << "250"
            << ""
            << "Second proof|fixed_price|250.0"
            << "Revision description: Second proof\nFixed price: 250\nIndividual hourly rate: -\n";
        QTest::newRow("hourly, pl") << "pl"
                                    << ""
                                    << ""
                                    << "90"
                                    << "|special_hourly|45.0"
                                    << "Opis poprawki: -\nCena ustalona: -\nIndywidualna stawka godzinowa: 90\n";
    }
    void addRevisionWritesItsInfoFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, description);
        QFETCH(QString, fixedPrice);
        QFETCH(QString, rate);
        QFETCH(QString, row);
        QFETCH(QString, info);
        open(language);
        QTemporaryDir folder;
        QFile old(folder.filePath(QStringLiteral("info.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\nold\nold\nold\n");
        old.close();

        const QFuture<bool> answer = addCorrection(folder.path());
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("addCorrectionDialog"));
        edit(dialog, QStringLiteral("description"))->setText(description);
        QTest::keyClicks(edit(dialog, QStringLiteral("fixedPrice")), fixedPrice);
        QTest::keyClicks(edit(dialog, QStringLiteral("rate")), rate);
        m_world->shot(QStringLiteral("add_revision_%1.png").arg(language));
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), true);

        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT trim(COALESCE(opis_sesji, '')), typ_wyceny, cena_sesji "
                                                     "FROM sesje_poprawkowe")),
                 QStringList({row}));
        QFile written(folder.filePath(QStringLiteral("info.txt")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), info);
        QCOMPARE(m_callbacks.calls, QStringList({QStringLiteral("changed 1"), QStringLiteral("updated 1")}));
    }

    void addWorkSession()
    {
        open();
        const QFuture<bool> answer = session_dialogs::showAddWorkSessionDialog(
            m_world->window(), tests::ChipsFixture::db().sessions(), 1, m_callbacks.updated(), m_callbacks.changed());
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("addWorkSessionDialog"));
        QTest::keyClicks(edit(dialog, QStringLiteral("description")), QStringLiteral("Layout"));
        QTest::keyClicks(edit(dialog, QStringLiteral("rate")), QStringLiteral("120"));
        QTest::keyClicks(edit(dialog, QStringLiteral("planned")), QStringLiteral("90"));
        m_world->shot(QStringLiteral("add_work_session_en.png"));
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QTRY_COMPARE(m_callbacks.calls.size(), 2);
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT opis_sesji, stawka, planowany_czas_minuty, data_sesji "
                                                     "FROM sesje_pracy")),
                 QStringList({QStringLiteral("Layout|120.0|90|2026-03-02T09:30:00.000")}));
    }

    // The register refuses the write (SQLite's own error, from a trigger): the dialog says why and stays open with
    // what was typed, nothing stored; once the register takes writes again, the same press stores it.
    void failedWrite_isToldAndKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("edit a work session") << "edit" << "sesje_pracy";
        QTest::newRow("add a work session") << "add" << "sesje_pracy";
        QTest::newRow("add a revision") << "revision" << "sesje_poprawkowe";
    }
    void failedWrite_isToldAndKeepsTheDialog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        open();
        QTemporaryDir folder;
        QFuture<bool> answer;
        QString dialogName;
        if (kind == QLatin1String("edit")) {
            m_world->addSession(table, 10, 0, 50, QStringLiteral("opis_sesji"), QStringLiteral("'Logo'"));
            answer = session_dialogs::showEditWorkSessionDialog(
                m_world->window(), tests::ChipsFixture::db().sessions(), m_world->rows(ChipList::kWorkType).at(0), 1,
                m_callbacks.updated(), m_callbacks.changed());
            dialogName = QStringLiteral("editWorkSessionDialog");
        } else if (kind == QLatin1String("add")) {
            answer = session_dialogs::showAddWorkSessionDialog(m_world->window(), tests::ChipsFixture::db().sessions(),
                                                               1, m_callbacks.updated(), m_callbacks.changed());
            dialogName = QStringLiteral("addWorkSessionDialog");
        } else {
            answer = addCorrection(folder.path());
            dialogName = QStringLiteral("addCorrectionDialog");
        }
        m_world->file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                            "'refused by %2'); END")
                                 .arg(kind == QLatin1String("edit") ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"),
                                      table));
        QPointer<QuorvelDialog> dialog = m_world->dialog(dialogName);
        QLineEdit *description = edit(dialog, QStringLiteral("description"));
        description->setText(QStringLiteral("Logo v2"));
        press(dialog, 1);
        CustomTopSnackBar *shown = tests::shownNotice(m_world->window(), 2000);
        QVERIFY(shown);
        QCOMPARE(shown->message(), QStringLiteral("The change could not be saved: the database did not accept the "
                                                  "change. Please try again. What you typed stays here, so you can "
                                                  "save it again."));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!answer.isFinished());
        QCOMPARE(description->text(), QStringLiteral("Logo v2"));
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT COALESCE(opis_sesji, '') FROM ") + table),
                 kind == QLatin1String("edit") ? QStringList{QStringLiteral("Logo")} : QStringList());

        m_world->file().exec(QStringLiteral("DROP TRIGGER refuse"));
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), true);
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT trim(opis_sesji) FROM ") + table),
                 QStringList{QStringLiteral("Logo v2")});
    }

    void editDialogs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void editDialogs()
    {
        QFETCH(QString, language);
        open(language);
        m_world->addSession(QStringLiteral("sesje_pracy"), 10, 0, 50,
                            QStringLiteral("stawka, opis_sesji, planowany_czas_minuty"),
                            QStringLiteral("82.5, 'Logo', 60"));
        m_world->addSession(QStringLiteral("sesje_poprawkowe"), 0, 0, 300, QStringLiteral("typ_wyceny, opis_sesji"),
                            QStringLiteral("'fixed_price', 'Proof'"));

        // Work: an empty rate keeps the stored rate.
        const engine::Row work = m_world->rows(ChipList::kWorkType).at(0);
        QFuture<bool> answer =
            session_dialogs::showEditWorkSessionDialog(m_world->window(), tests::ChipsFixture::db().sessions(), work, 1,
                                                       m_callbacks.updated(), m_callbacks.changed());
        QuorvelDialog *dialog = m_world->dialog(QStringLiteral("editWorkSessionDialog"));
        QCOMPARE(edit(dialog, QStringLiteral("rate"))->text(), QStringLiteral("82.5"));
        QCOMPARE(edit(dialog, QStringLiteral("planned"))->text(), QStringLiteral("60"));
        m_world->shot(QStringLiteral("edit_work_session_%1.png").arg(language));
        edit(dialog, QStringLiteral("rate"))->clear();
        edit(dialog, QStringLiteral("description"))->setText(QStringLiteral(" Logo v2 "));
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT opis_sesji, stawka FROM sesje_pracy")),
                 QStringList({QStringLiteral("Logo v2|82.5")}));

        // Revision: typing an hourly rate empties the fixed price and makes the session hourly.
        const engine::Row revision = m_world->rows(ChipList::kCorrectionType).at(0);
        answer = session_dialogs::showEditCorrectionDialog(m_world->window(), tests::ChipsFixture::db().sessions(),
                                                           revision, 1, m_callbacks.updated(), m_callbacks.changed());
        QTRY_VERIFY(m_world->dialog(QStringLiteral("editCorrectionDialog")));
        dialog = m_world->dialog(QStringLiteral("editCorrectionDialog"));
        QCOMPARE(edit(dialog, QStringLiteral("fixedPrice"))->text(), QStringLiteral("300"));
        QVERIFY(edit(dialog, QStringLiteral("rate"))->text().isEmpty());
        m_world->shot(QStringLiteral("edit_revision_%1.png").arg(language));
        QTest::keyClicks(edit(dialog, QStringLiteral("rate")), QStringLiteral("100"));
        QVERIFY(edit(dialog, QStringLiteral("fixedPrice"))->text().isEmpty());
        press(dialog, 1);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(m_world->file().rows(QStringLiteral("SELECT typ_wyceny, stawka FROM sesje_poprawkowe")),
                 QStringList({QStringLiteral("special_hourly|100.0")}));
    }
};

QUORVEL_TEST_MAIN(TestSessionDialogs)
#include "tst_session_dialogs.moc"
