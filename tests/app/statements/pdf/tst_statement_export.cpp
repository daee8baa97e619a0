#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/no_space.h"
#include "app/l10n/s.h"
#include "app/statements/pdf/format_price.h"
#include "app/statements/pdf/statement_export.h"
#include "app/ui/dialog/existing_file_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/dialog_actions.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_drive.h"
#include "tests/support/manual_clock.h"
#include "tests/support/pdf_glyphs.h"
#include "tests/support/save_answer.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

using quorvel::tests::answerSave;
using quorvel::tests::SaveAnswer;

namespace {

const QDateTime kNow(QDate(2025, 4, 2), QTime(12, 0));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The text of a PDF file as poppler's pdftotext reads it, laid out as on the page; empty when it cannot be read.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the statement generator was handed, and what it answers.
struct FakeGenerator {
    int calls = 0;
    StatementDocument document;
    std::optional<QByteArray> answer = QByteArray("%PDF-new statement");
};

QCoro::Task<std::optional<QByteArray>> generateWith(FakeGenerator *fake, StatementDocument document,
                                                    std::function<void(double)> onProgress)
{
    ++fake->calls;
    fake->document = std::move(document);
    onProgress(0.0);
    onProgress(1.0);
    co_return std::as_const(fake->answer);
}

} // namespace

class TestStatementExport : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_db;
    tests::ManualClock m_clock{kNow};
    std::unique_ptr<QWidget> m_window;
    FakeGenerator m_generator;
    SaveAnswer m_save;
    bool m_storageReady = true;
    int m_storageChecks = 0;
    StatementExport::FileWriter m_writer;
    QString m_productLogo;
    QList<double> m_progress;
    bool m_realGenerator = false;
    // The answer to the question about a file already at the target; none: the kit's own dialog asks.
    std::optional<ExistingFileChoice> m_existingChoice;
    QStringList m_existingAsked; // the names each question named

    QString clientFolder() const { return QDir(m_db.folder()).filePath(QStringLiteral("Orders/Studio Nord")); }
    QString docs() const { return clientFolder() + QStringLiteral("/_Docs"); }

    StatementExport::Services services()
    {
        StatementExport::Services s =
            StatementExport::defaults(DatabaseHelper::instance(), engine::Preferences::instance());
        if (!m_realGenerator) {
            s.generate = [this](StatementDocument document, std::function<void(double)> onProgress) {
                return generateWith(&m_generator, std::move(document), std::move(onProgress));
            };
        }
        s.chooseTarget = [this](QWidget *, QString title, QString suggestedName) {
            return answerSave(&m_save, std::move(title), std::move(suggestedName));
        };
        s.ensureStorageReady = [this](QWidget *) -> QCoro::Task<bool> {
            ++m_storageChecks;
            co_return m_storageReady;
        };
        if (m_writer)
            s.writeFile = m_writer;
        if (m_existingChoice) {
            s.askAboutExistingFile = [this](QWidget *, QString fileName,
                                            QString keptName) -> QCoro::Task<ExistingFileChoice> {
                m_existingAsked << fileName << keptName;
                co_return *m_existingChoice;
            };
        }
        s.productLogo = m_productLogo;
        return s;
    }

    // The orders as the orders screen lists them: their rows as read now.
    engine::Rows listed(const QList<qint64> &ids)
    {
        engine::Rows rows;
        for (qint64 id : ids)
            rows << await(DatabaseHelper::instance().orderQueries().getOrderById(id)).value(0);
        return rows;
    }

    bool run(const engine::Rows &orders, bool toClientDocs, bool mark = true)
    {
        StatementExport statement(services());
        const ColumnVisibility columns{{QStringLiteral("Numer"), true}, {QStringLiteral("Cena"), false}};
        return await(statement.exportPDFBasedOnLanguage(
            orders, m_window.get(), columns, mark, [this](double value) { m_progress << value; }, toClientDocs));
    }

    // Presses `button` of the kit's question about an existing file as soon as it shows (while an export is awaited),
    // and keeps the question's text in `question`.
    void pressWhenAsked(const QString &button, QString *question)
    {
        auto *poll = new QTimer(m_window.get());
        poll->setInterval(5);
        connect(poll, &QTimer::timeout, m_window.get(), [this, poll, button, question] {
            auto *dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("existingFileDialog"));
            if (!dialog || !dialog->isVisible())
                return;
            poll->deleteLater();
            poll->stop();
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                // Without the invisible break opportunities a long name wraps at.
                *question += QString(label->text()).remove(QChar(0x200B)) + u'\n';
            tests::pressDialogAction(dialog, button);
        });
        poll->start();
    }

    CustomTopSnackBar *notice() const
    {
        const QList<CustomTopSnackBar *> all = m_window->findChildren<CustomTopSnackBar *>();
        return all.isEmpty() ? nullptr : all.last();
    }

    QString marked() const
    {
        return m_db.file().scalar(QStringLiteral(
            "SELECT coalesce(group_concat(id), '') FROM (SELECT id FROM zlecenie WHERE included_in_statement = 1 "
            "ORDER BY id)"));
    }

    // Studio Nord (its folder recorded) with orders 1 to 3, listed out of date order; order 4 belongs to another
    // client. Order 1 has two revision sessions.
    void fillRegister()
    {
        m_db.file().exec(
            QStringLiteral(
                "INSERT INTO klient (id, nazwa, directory_path) VALUES (1, 'Studio Nord', '%1'), (2, 'Other', NULL);"
                "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, opis_zlecenia, nazwisko_osoby_zamawiajacej, "
                "data_zlecenia, total_cost, ilosc_sesji_poprawkowych, sciezka_katalogu, is_deleted) VALUES "
                "(1, 1, 7, 'Poster', 'Ewa', '2025-03-15T10:00:00.000', 199.5, 0, '/work/Studio/7', 0),"
                "(2, 1, 8, 'Logo', 'Jan', '2025-02-01T09:00:00.000', 100, 3, NULL, 0),"
                "(3, 1, 9, 'Flyer', 'Ewa', '2025-02-10T09:00:00.000', 50.25, NULL, '', 0),"
                "(4, 2, 1, 'Card', 'Ola', '2025-02-05T09:00:00.000', 10, 0, NULL, 0);"
                "INSERT INTO sesje_poprawkowe (zlecenie_id, opis_sesji, cena_sesji) VALUES "
                "(1, 'Kolory', 50), (1, 'Tekst', 49.5)")
                .arg(clientFolder()));
    }

private slots:
    void initTestCase()
    {
        engine::Clock::setInstance(&m_clock);
        m_productLogo = QDir::temp().filePath(QStringLiteral("statement-logo.svg"));
        writeFile(m_productLogo, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }
    void init()
    {
        m_db.open(QStringLiteral("statement"));
        fillRegister();
        // The client's folder, as adding the client made it; its _Docs folder is made by the first statement.
        QVERIFY(QDir().mkpath(clientFolder()));
        engine::Preferences::instance().remove(preference_keys::kSelectedLanguage);
        DateFormatPreferences::instance().resetForTests();
        S::load(QStringLiteral("en"));
        m_window = tests::programWindow({428, 700});
        m_generator = FakeGenerator();
        m_save = SaveAnswer();
        m_storageReady = true;
        m_storageChecks = 0;
        m_writer = nullptr;
        m_progress.clear();
        m_realGenerator = false;
        m_existingChoice = ExistingFileChoice::replace;
        m_existingAsked.clear();
    }
    void cleanup()
    {
        tests::FullDrive::fill(QString());
        m_window.reset();
    }

    // The file is named after the language chosen for statements, the client of the earliest order and the dates.
    void savedIntoClientDocs_data()
    {
        QTest::addColumn<QString>("language"); // "-": never chosen
        QTest::addColumn<DateFormatOption>("dateFormat");
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("savedPrefix");
        QTest::addColumn<QString>("savedTitle");

        QTest::newRow("no language: Polish") << "-" << DateFormatOption::dmyDots << "Studio Nord"
                                             << "Zlecenia_Studio Nord_01.02.2025-15.03.2025.pdf"
                                             << "Plik PDF zapisany w: "
                                             << "Sukces";
        QTest::newRow("unknown language: Polish") << "it" << DateFormatOption::dmyDots << "Studio Nord"
                                                  << "Zlecenia_Studio Nord_01.02.2025-15.03.2025.pdf"
                                                  << "Plik PDF zapisany w: "
                                                  << "Sukces";
        QTest::newRow("French") << "fr" << DateFormatOption::dmyDots << "Studio Nord"
                                << "Commandes_Studio Nord_01.02.2025-15.03.2025.pdf"
                                << "Fichier PDF enregistré dans : "
                                << "Succès";
        QTest::newRow("Spanish") << "es" << DateFormatOption::dmyDots << "Studio Nord"
                                 << "Pedidos_Studio Nord_01.02.2025-15.03.2025.pdf"
                                 << "Archivo PDF guardado en: "
                                 << "Éxito";
        QTest::newRow("German") << "de" << DateFormatOption::dmyDots << "Studio Nord"
                                << "Auftraege_Studio Nord_01.02.2025-15.03.2025.pdf"
                                << "PDF-Datei gespeichert unter: "
                                << "Erfolg";
        QTest::newRow("slashed dates become dashes") << "-" << DateFormatOption::dmySlashes << "Studio Nord"
                                                     << "Zlecenia_Studio Nord_01-02-2025-15-03-2025.pdf"
                                                     << "Plik PDF zapisany w: "
                                                     << "Sukces";
        QTest::newRow("the nine unsafe characters of a name")
            << "en" << DateFormatOption::dmyDots << "A\\B/C:D*E?F\"G<H>I|J K.L"
            << "Orders_A_B_C_D_E_F_G_H_I_J K.L_01.02.2025-15.03.2025.pdf"
            << "PDF file saved to: "
            << "Success";
    }
    void savedIntoClientDocs()
    {
        QFETCH(QString, language);
        QFETCH(DateFormatOption, dateFormat);
        QFETCH(QString, clientName);
        QFETCH(QString, fileName);
        if (language != QLatin1String("-"))
            engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, language);
        await(DateFormatPreferences::instance().setFormat(dateFormat));
        m_db.file().exec(QStringLiteral("UPDATE klient SET nazwa = '%1' WHERE id = 1")
                             .arg(QString(clientName).replace(u'\'', QStringLiteral("''"))));
        QVERIFY(!QFileInfo::exists(docs()));

        QVERIFY(run(listed({1, 2, 3}), true));

        const QString target = docs() + u'/' + fileName;
        QCOMPARE(contentsOf(target), QByteArray("%PDF-new statement"));
        QCOMPARE(QDir(docs()).entryList(QDir::Files), QStringList{fileName}); // nothing left beside it
        QCOMPARE(m_storageChecks, 1);
        QCOMPARE(m_save.asked, 0);
        QVERIFY(notice());
        QCOMPARE(notice()->kind(), SnackBarType::success);
        QTEST(notice()->title(), "savedTitle");
        QFETCH(QString, savedPrefix);
        QCOMPARE(notice()->message(), savedPrefix + target);
        QCOMPARE(marked(), QStringLiteral("1,2,3"));
    }

    // A statement chosen in French is laid out in French by the program's own layout: read back from the file.
    void frenchStatementReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("fr"));
        m_realGenerator = true;

        QVERIFY(run(listed({1, 2, 3}), true));

        const QString target = docs() + QStringLiteral("/Commandes_Studio Nord_01.02.2025-15.03.2025.pdf");
        QVERIFY(contentsOf(target).startsWith("%PDF-"));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString &expected :
             {QStringLiteral("Résumé des commandes : Studio Nord, 01.02.2025 - 15.03.2025"), QStringLiteral("Numéro"),
              QStringLiteral("Généré le 02.04.2025"), QStringLiteral("Coût total : 350")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        QCOMPARE(notice()->title(), QStringLiteral("Succès"));
        QCOMPARE(notice()->message(), QStringLiteral("Fichier PDF enregistré dans : ") + target);
    }

    // A statement of the same name may have been sent already: it is never lost without a question, whether it
    // stands in _Docs or at the path picked in the save dialog. The kit's dialog asks; Replace writes over it, Keep
    // both saves the new one as "<name> (2).pdf" (the next free number), Cancel writes nothing and marks nothing.
    void existingStatementIsAskedAbout_data()
    {
        QTest::addColumn<bool>("toClientDocs");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("taken"); // numbered names already in the folder
        QTest::addColumn<QString>("written");   // the name written; empty: nothing
        for (const bool docs : {true, false}) {
            const QByteArray where = docs ? "_Docs: " : "save dialog: ";
            QTest::newRow(where + "replace") << docs << "Replace" << QStringList() << "Orders_Studio Nord.pdf";
            QTest::newRow(where + "keep both") << docs << "Keep both" << QStringList() << "Orders_Studio Nord (2).pdf";
            QTest::newRow(where + "keep both, (2) taken")
                << docs << "Keep both" << QStringList{"Orders_Studio Nord (2).pdf"} << "Orders_Studio Nord (3).pdf";
            QTest::newRow(where + "cancel") << docs << "Cancel" << QStringList() << "";
        }
    }
    void existingStatementIsAskedAbout()
    {
        QFETCH(bool, toClientDocs);
        QFETCH(QString, button);
        QFETCH(QStringList, taken);
        QFETCH(QString, written);
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        const QString fileName = QStringLiteral("Orders_Studio Nord_01.02.2025-15.03.2025.pdf");
        const QString folder = toClientDocs ? docs() : QDir(m_db.folder()).filePath(QStringLiteral("picked"));
        const QString existing = folder + u'/' + fileName;
        m_save.path = existing;
        writeFile(existing, "%PDF-old statement, sent on Monday");
        for (const QString &name : taken)
            writeFile(folder + u'/' +
                          QString(name).replace(QStringLiteral("Nord"), QStringLiteral("Nord_01.02.2025-15.03.2025")),
                      "%PDF-an older copy");
        m_existingChoice.reset();
        QString question;
        pressWhenAsked(button, &question);

        const bool saved = run(listed({1, 2, 3}), toClientDocs);

        const QString writtenName =
            QString(written).replace(QStringLiteral("Nord"), QStringLiteral("Nord_01.02.2025-15.03.2025"));
        const QString keptName =
            QStringLiteral("Orders_Studio Nord_01.02.2025-15.03.2025 (%1).pdf").arg(taken.size() + 2);
        QVERIFY2(question.contains(fileName), qPrintable(question));
        QVERIFY2(question.contains(keptName), qPrintable(question));
        QCOMPARE(saved, !written.isEmpty());
        QVERIFY(notice());
        if (written.isEmpty()) {
            QCOMPARE(contentsOf(existing), QByteArray("%PDF-old statement, sent on Monday"));
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1 + taken.size());
            QVERIFY(marked().isEmpty());
            QCOMPARE(notice()->kind(), SnackBarType::info);
            QCOMPARE(notice()->message(), QStringLiteral("PDF file saving was canceled."));
            return;
        }
        const QString target = folder + u'/' + writtenName;
        QCOMPARE(contentsOf(target), QByteArray("%PDF-new statement"));
        if (target != existing)
            QCOMPARE(contentsOf(existing), QByteArray("%PDF-old statement, sent on Monday"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), (target == existing ? 1 : 2) + taken.size());
        QCOMPARE(notice()->kind(), SnackBarType::success);
        QCOMPARE(notice()->message(), QStringLiteral("PDF file saved to: ") + target);
        QCOMPARE(marked(), QStringLiteral("1,2,3"));
    }

    // The same client's statement made twice on one day, the second time kept beside the first: both files stay,
    // each with its own bytes.
    void secondStatementOfTheDayKeepsTheFirst()
    {
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        m_existingChoice.reset();
        const QByteArray first = QByteArray("%PDF-") + QByteArray(45140 - 5, 'a');
        const QByteArray second = QByteArray("%PDF-") + QByteArray(23894 - 5, 'b');
        m_generator.answer = first;
        QVERIFY(run(listed({1, 2, 3}), true));
        m_generator.answer = second;
        QString question;
        pressWhenAsked(QStringLiteral("Keep both"), &question);
        QVERIFY(run(listed({1, 2, 3}), true));

        const QFileInfo firstFile(docs() + QStringLiteral("/Orders_Studio Nord_01.02.2025-15.03.2025.pdf"));
        const QFileInfo secondFile(docs() + QStringLiteral("/Orders_Studio Nord_01.02.2025-15.03.2025 (2).pdf"));
        QCOMPARE(firstFile.size(), qint64(45140));
        QCOMPARE(secondFile.size(), qint64(23894));
        QCOMPARE(contentsOf(firstFile.filePath()), first);
        QCOMPARE(contentsOf(secondFile.filePath()), second);
    }

    // What the generator is handed: the rows by date with their totals and revision lines, the title, the total,
    // the language's texts, the columns as chosen, the fonts and both logos.
    void documentHandedToTheGenerator()
    {
        const QString userLogo = QDir(m_db.folder()).filePath(QStringLiteral("logo_me.png"));
        writeFile(userLogo, "user logo bytes");
        m_db.file().exec(
            QStringLiteral("INSERT INTO user (company_name, logo_path) VALUES ('Me', '%1')").arg(userLogo));
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));

        QVERIFY(run(listed({1, 2, 3}), false));

        QCOMPARE(m_generator.calls, 1);
        const StatementDocument &d = m_generator.document;
        QCOMPARE(d.rows.size(), 3);
        QCOMPARE(d.rows[0].orderNumber, QStringLiteral("8"));
        QCOMPARE(d.rows[0].orderDate, QStringLiteral("01.02.2025"));
        QCOMPARE(d.rows[0].revisionCount, 3); // no sessions: the stored count
        QCOMPARE(d.rows[0].revisionDescriptions, QString());
        QCOMPARE(d.rows[0].previewPath, QString());
        QCOMPARE(d.rows[0].ordererName, QStringLiteral("Jan"));
        QCOMPARE(d.rows[0].description, QStringLiteral("Logo"));
        QCOMPARE(d.rows[1].orderNumber, QStringLiteral("9"));
        QCOMPARE(d.rows[1].revisionCount, 0); // no sessions, no stored count
        QCOMPARE(d.rows[1].totalCost, 50.25);
        QCOMPARE(d.rows[1].previewPath, QString());
        QCOMPARE(d.rows[2].orderNumber, QStringLiteral("7"));
        QCOMPARE(d.rows[2].orderDate, QStringLiteral("15.03.2025"));
        QCOMPARE(d.rows[2].revisionCount, 2);
        QCOMPARE(d.rows[2].revisionDescriptions, QStringLiteral("Kolory: 50;\nTekst: 49.50;"));
        QCOMPARE(d.rows[2].previewPath, QStringLiteral("/work/Studio/7/prev.png"));
        QCOMPARE(d.rows[2].totalCost, 199.5);
        QCOMPARE(d.total, 349.75);

        QCOMPARE(d.title, QStringLiteral("Zestawienie Zleceń: Studio Nord, 01.02.2025 - 15.03.2025"));
        QCOMPARE(d.totalLabel, QStringLiteral("Suma kosztów: "));
        QCOMPARE(d.currencySuffix, QStringLiteral(" zł"));
        QCOMPARE(d.generatedLabel, QStringLiteral("Wygenerowano"));
        QCOMPARE(d.generatedDate, QStringLiteral("02.04.2025"));
        QCOMPARE(d.noneText, QStringLiteral("Brak"));
        QCOMPARE(d.headerLabels.value(QStringLiteral("Opis poprawek")), QStringLiteral("Opis\npoprawek"));
        const ColumnVisibility columns{{QStringLiteral("Numer"), true}, {QStringLiteral("Cena"), false}};
        QCOMPARE(d.columns, columns);
        QCOMPARE(d.userLogo, QByteArray("user logo bytes"));
        QCOMPARE(d.productLogoSvg, contentsOf(m_productLogo));
        QVERIFY(d.boldFont.startsWith(QByteArray("\x00\x01\x00\x00", 4)));
        QVERIFY(d.regularFont.startsWith(QByteArray("\x00\x01\x00\x00", 4)));
        QVERIFY(d.boldFont != d.regularFont);
        QCOMPARE(m_progress, (QList<double>{0.0, 1.0}));

        QCOMPARE(m_save.title, QStringLiteral("Wybierz lokalizację do zapisu pliku"));
        QCOMPARE(m_save.suggestedName, QStringLiteral("Zlecenia_Studio Nord_01.02.2025-15.03.2025.pdf"));
        QCOMPARE(m_storageChecks, 0); // the dialog needs no storage check
        QCOMPARE(contentsOf(*m_save.path), QByteArray("%PDF-new statement"));
    }

    // An orderer's name prints as its folder reads: a direction override in it turns nothing in its cell.
    void ordererName_printsWithoutItsDirectionControls()
    {
        m_db.file().exec(QStringLiteral("UPDATE zlecenie SET nazwisko_osoby_zamawiajacej = 'Jan\u202Ekiw' WHERE id = 2"));
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));

        QVERIFY(run(listed({1, 2, 3}), false));

        QCOMPARE(m_generator.calls, 1);
        QCOMPARE(m_generator.document.rows[0].orderNumber, QStringLiteral("8"));
        QCOMPARE(m_generator.document.rows[0].ordererName, QStringLiteral("Jankiw"));
    }

    // A live total given by the orders screen is the one printed; the register's is read only without it.
    void totalsFromTheListOrTheRegister()
    {
        engine::Rows orders = listed({2, 3});
        orders[0].insert(QStringLiteral("total_cost"), 120.0);
        orders[1].remove(QStringLiteral("total_cost"));
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));
        QVERIFY(run(orders, false));
        QCOMPARE(m_generator.document.rows[0].totalCost, 120.0);
        QCOMPARE(m_generator.document.rows[1].totalCost, 50.25);
        QCOMPARE(m_generator.document.total, 170.25);
    }

    // Orders of several clients make one statement, named after and saved for the client of the earliest order.
    void namedAfterTheEarliestOrdersClient()
    {
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));
        QVERIFY(run(listed({1, 4}), false));
        QCOMPARE(m_generator.document.title, QStringLiteral("Zestawienie Zleceń: Other, 05.02.2025 - 15.03.2025"));
        QCOMPARE(m_save.suggestedName, QStringLiteral("Zlecenia_Other_05.02.2025-15.03.2025.pdf"));
        QCOMPARE(marked(), QStringLiteral("1,4"));

        // That client has no folder: nothing is saved into another client's.
        QVERIFY(!run(listed({1, 4}), true));
        QVERIFY(!QFileInfo::exists(docs()));
        QCOMPARE(notice()->message(), QStringLiteral("Nie udało się ustalić katalogu klienta."));
    }

    void formatPrice_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << "50";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("one decimal") << 49.5 << "49.50";
        QTest::newRow("rounded to two") << 33.333 << "33.33";
        QTest::newRow("large whole") << 1234567.0 << "1234567";
    }
    void formatPrice()
    {
        QFETCH(double, value);
        QTEST(app::formatPrice(value), "text");
    }

    // Orders are read anew: one deleted since the list was made is left out; with none left there is only the
    // no-orders notice (no progress, no dialog, no file, nothing marked).
    void deletedOrders_data()
    {
        QTest::addColumn<QList<qint64>>("deleted");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<QStringList>("printed"); // order numbers; empty: no statement
        QTest::newRow("one deleted after listing")
            << QList<qint64>{2} << QList<qint64>{1, 2, 3} << QStringList{"9", "7"};
        QTest::newRow("all deleted") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << QStringList{};
        QTest::newRow("nothing listed") << QList<qint64>{} << QList<qint64>{} << QStringList{};
    }
    void deletedOrders()
    {
        QFETCH(QList<qint64>, deleted);
        QFETCH(QList<qint64>, listed);
        QFETCH(QStringList, printed);
        const engine::Rows orders = this->listed(listed);
        for (qint64 id : deleted)
            m_db.file().exec(QStringLiteral("UPDATE zlecenie SET is_deleted = 1 WHERE id = %1").arg(id));
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));

        const bool written = run(orders, false);

        QCOMPARE(written, !printed.isEmpty());
        QStringList numbers;
        for (const StatementRow &row : std::as_const(m_generator.document.rows))
            numbers << row.orderNumber;
        QCOMPARE(numbers, printed);
        if (printed.isEmpty()) {
            QCOMPARE(m_generator.calls, 0);
            QVERIFY(m_progress.isEmpty());
            QCOMPARE(m_save.asked, 0);
            QVERIFY(notice());
            QCOMPARE(notice()->message(), QStringLiteral("No orders to export")); // the interface's language
            QCOMPARE(notice()->title(), QStringLiteral("Info"));
            QCOMPARE(notice()->kind(), SnackBarType::info);
            QVERIFY(marked().isEmpty());
        } else {
            QCOMPARE(marked(), QStringLiteral("1,3"));
        }
    }

    // Nothing is marked unless the file was written; a failed write leaves the statement that was there intact
    // and says why.
    void nothingMarkedWithoutAFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("toClientDocs");
        QTest::addColumn<QString>("message"); // starts so
        QTest::addColumn<QString>("title");
        QTest::addColumn<SnackBarType>("kind");
        QTest::newRow("save dialog cancelled") << "cancel" << false << "PDF file saving was canceled."
                                               << "Info" << SnackBarType::info;
        QTest::newRow("disk full halfway") << "full" << true << "Error while saving: the drive is full"
                                           << "Error" << SnackBarType::error;
        QTest::newRow("_Docs cannot be made") << "docs is a file" << true << "Error while saving: "
                                              << "Error" << SnackBarType::error;
        QTest::newRow("the target is a folder") << "target is a folder" << false << "Error while saving: "
                                                << "Error" << SnackBarType::error;
        QTest::newRow("no client folder") << "no client folder" << true << "Could not determine the client directory."
                                          << "Error" << SnackBarType::error;
        QTest::newRow("client folder not on the disk")
            << "client folder gone" << true << "Cannot access the client _Docs folder."
            << "Error" << SnackBarType::error;
        QTest::newRow("storage not ready") << "storage" << true << ""
                                           << "" << SnackBarType::info;
        QTest::newRow("generator gives nothing")
            << "generator" << false << "Error generating PDF: Failed to generate PDF"
            << "Error" << SnackBarType::error;
        QTest::newRow("product logo missing") << "logo" << false << "Error generating PDF: Error loading logo: "
                                              << "Error" << SnackBarType::error;
    }
    void nothingMarkedWithoutAFile()
    {
        QFETCH(QString, failure);
        QFETCH(bool, toClientDocs);
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        const QString fileName = QStringLiteral("Orders_Studio Nord_01.02.2025-15.03.2025.pdf");
        const QString existing =
            toClientDocs ? docs() + u'/' + fileName : QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));
        m_save.path = existing;
        if (failure != QLatin1String("docs is a file") && failure != QLatin1String("target is a folder"))
            writeFile(existing, "%PDF-old statement");

        if (failure == QLatin1String("cancel")) {
            m_save.path.reset();
        } else if (failure == QLatin1String("full")) {
            m_writer = [](const QString &path, const QByteArray &bytes) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(bytes.left(bytes.size() / 2));
                throw FileSystemError(QStringLiteral("Disk full"), path, ENOSPC, QStringLiteral("No space left"));
            };
        } else if (failure == QLatin1String("docs is a file")) {
            writeFile(docs(), "not a folder");
        } else if (failure == QLatin1String("target is a folder")) {
            QVERIFY(QDir().mkpath(existing + QStringLiteral("/inside")));
        } else if (failure == QLatin1String("no client folder")) {
            m_db.file().exec(QStringLiteral("UPDATE klient SET directory_path = '' WHERE id = 1"));
        } else if (failure == QLatin1String("client folder gone")) {
            QVERIFY(QDir(clientFolder()).removeRecursively());
        } else if (failure == QLatin1String("storage")) {
            m_storageReady = false;
        } else if (failure == QLatin1String("generator")) {
            m_generator.answer.reset();
        } else if (failure == QLatin1String("logo")) {
            m_productLogo = QStringLiteral(":/assets/images/no_such_logo.svg");
        }

        const bool written = run(listed({1, 2, 3}), toClientDocs);
        m_productLogo = QDir::temp().filePath(QStringLiteral("statement-logo.svg"));

        QVERIFY(!written);
        QVERIFY(marked().isEmpty());
        if (QFileInfo(existing).isFile())
            QCOMPARE(contentsOf(existing), QByteArray("%PDF-old statement"));
        QVERIFY(!QFileInfo::exists(existing + QStringLiteral(".part")));
        QFETCH(QString, message);
        if (failure == QLatin1String("storage")) {
            QCOMPARE(m_generator.calls, 0);
            QVERIFY(!notice()); // the storage dialog has told the user
            return;
        }
        if (failure == QLatin1String("no client folder"))
            QCOMPARE(m_save.asked, 0);
        // The client's folder is not made with a statement in it.
        if (failure == QLatin1String("client folder gone"))
            QVERIFY(!QFileInfo::exists(clientFolder()));
        QVERIFY(notice());
        QVERIFY2(notice()->message().startsWith(message), qPrintable(notice()->message()));
        QTEST(notice()->title(), "title");
        QTEST(notice()->kind(), "kind");
    }

    // The statement is saved onto a drive that fills up: with no room at all the first write is refused, with a
    // little room it is cut short and the rest refused. Either way the notice names the lack of space as the system
    // words it (never "Unknown error"), the statement that was there stays, no partial file is left and nothing is
    // marked.
    void fullDrive_data()
    {
        QTest::addColumn<qint64>("room"); // bytes left on the drive
        QTest::addColumn<bool>("written");
        QTest::newRow("0 kB free") << qint64(0) << false;
        QTest::newRow("8 kB free") << qint64(8 * 1024) << false;
        QTest::newRow("room for the whole statement") << qint64(1024 * 1024) << true;
    }
    void fullDrive()
    {
        QFETCH(qint64, room);
        QFETCH(bool, written);
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        const QByteArray statement = QByteArray("%PDF-") + QByteArray(64 * 1024, 's');
        m_generator.answer = statement;
        const QString drive = QDir(m_db.folder()).filePath(QStringLiteral("drive"));
        m_save.path = drive + QStringLiteral("/picked.pdf");
        writeFile(*m_save.path, "%PDF-old statement");
        tests::FullDrive::fill(drive, room);

        QCOMPARE(run(listed({1, 2, 3}), false), written);

        tests::FullDrive::fill(QString());
        QVERIFY(!QFileInfo::exists(*m_save.path + QStringLiteral(".part")));
        QVERIFY(notice());
        if (written) {
            QCOMPARE(contentsOf(*m_save.path), statement);
            QCOMPARE(notice()->kind(), SnackBarType::success);
            QCOMPARE(marked(), QStringLiteral("1,2,3"));
            return;
        }
        QCOMPARE(contentsOf(*m_save.path), QByteArray("%PDF-old statement"));
        QVERIFY(marked().isEmpty());
        QCOMPARE(notice()->kind(), SnackBarType::error);
        QCOMPARE(notice()->title(), QStringLiteral("Error"));
        const QString message = notice()->message();
        // The cause in the interface's language, not the system's words.
        QCOMPARE(message, QStringLiteral("Error while saving: the drive is full"));
        QVERIFY2(tests::FullDrive::refusedWrites() > 0, qPrintable(message));
    }

    // The Polish statement's export error speaks the interface's language; its document stays Polish.
    void polishExportErrorInTheInterfaceLanguage()
    {
        S::load(QStringLiteral("pl"));
        m_generator.answer.reset();
        QVERIFY(!run(listed({1}), false));
        QVERIFY(notice());
        QCOMPARE(notice()->message(), QStringLiteral("Błąd podczas generowania PDF: Nie udało się wygenerować PDF."));
        QCOMPARE(notice()->title(), QStringLiteral("Błąd"));
        QCOMPARE(m_generator.document.title,
                 QStringLiteral("Zestawienie Zleceń: Studio Nord, 15.03.2025 - 15.03.2025"));
    }

    // A statement stopped by what an order holds (a revision without a price, a date that cannot be read) says why in
    // the interface's language, naming the order, and nothing is marked.
    void stoppedByAnOrder_saysWhyInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QString noPrice =
            QStringLiteral("UPDATE sesje_poprawkowe SET cena_sesji = NULL WHERE opis_sesji = 'Tekst'");
        QTest::newRow("a revision without a price, Polish")
            << "pl" << noPrice << QStringLiteral("Błąd podczas generowania PDF: poprawka zlecenia 7 nie ma ceny");
        QTest::newRow("a revision without a price, English")
            << "en" << noPrice << "Error generating PDF: a revision of order 7 has no price";
        QTest::newRow("a date that cannot be read, Polish")
            << "pl"
            << "UPDATE zlecenie SET data_zlecenia = 'soon' WHERE id = 1"
            << QStringLiteral("Błąd podczas generowania PDF: nie można odczytać daty zlecenia 7");
    }
    void stoppedByAnOrder_saysWhyInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, change);
        QFETCH(QString, message);
        m_db.file().exec(change);
        S::load(language);
        QVERIFY(!run(listed({1, 2}), false));
        QVERIFY(notice());
        QCOMPARE(notice()->message(), message);
        QVERIFY(marked().isEmpty());
    }

    // A statement chosen in Spanish, laid out by the program's own generator and read back from the file: its
    // title, column headings, total and the Spanish letters of an order all come out as text.
    void spanishStatementReadsBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils (pdftotext) is not installed; scripts/deps installs it");
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("es"));
        S::load(QStringLiteral("es"));
        m_db.file().exec(QStringLiteral(
            "UPDATE zlecenie SET opis_zlecenia = 'Cartel «Año Nuevo» ¿sí? ¡Olé!', nazwisko_osoby_zamawiajacej = "
            "'Íñigo Muñoz' WHERE id = 1"));
        StatementExport::Services real = services();
        real.generate = defaultStatementGenerator;

        ColumnVisibility everyColumn;
        for (const QString &key : statement_columns::keys())
            everyColumn.append({key, true});
        StatementExport statement(std::move(real));
        QVERIFY(await(statement.exportPDFBasedOnLanguage(
            listed({1, 2, 3}), m_window.get(), everyColumn, false, [](double) {}, true)));
        S::load(QStringLiteral("en"));

        const QString target = docs() + QStringLiteral("/Pedidos_Studio Nord_01.02.2025-15.03.2025.pdf");
        QVERIFY(contentsOf(target).startsWith("%PDF"));
        QCOMPARE(notice()->title(), QStringLiteral("Éxito"));
        QCOMPARE(notice()->message(), QStringLiteral("Archivo PDF guardado en: ") + target);
        const QString text = pdfText(target);
        const QStringList expected{
            QStringLiteral("Resumen de Pedidos: Studio Nord, 01.02.2025 - 15.03.2025"),
            QStringLiteral("Número"),
            QStringLiteral("Fecha"),
            QStringLiteral("Descripción"),
            QStringLiteral("Solicitado por"),
            QStringLiteral("Número de"),
            QStringLiteral("cambios"),
            QStringLiteral("Precio"),
            QStringLiteral("Vista previa"),
            QStringLiteral("Cartel «Año Nuevo» ¿sí? ¡Olé!"),
            QStringLiteral("Íñigo Muñoz"),
            QStringLiteral("Costo total: 350"),
            QStringLiteral("Generado"),
        };
        for (const QString &piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" not in:\n") + text));
        QVERIFY2(!text.contains(QStringLiteral("Zestawienie")) && !text.contains(QStringLiteral("Order Summary")),
                 qPrintable(text));
    }

    // The client's name cannot turn the statement's own text around: a direction override or right-to-left letters
    // in it leave the title's date range in its order (read back from the file), and the override reaches neither
    // the title nor the file's name.
    void nameCannotTurnTheTitleAround_data()
    {
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("printedName"); // as the read-back title shows it; empty: drawn in another script
        QTest::addColumn<QString>("fileName");
        QTest::newRow("direction override") << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("Evilfdp.exe")
                                            << QStringLiteral("Orders_Evilfdp.exe_01.02.2025-15.03.2025.pdf");
        QTest::newRow("an isolate closed early, then an override")
            << QStringLiteral("Evil\u2069\u202Efdp.exe") << QStringLiteral("Evilfdp.exe")
            << QStringLiteral("Orders_Evilfdp.exe_01.02.2025-15.03.2025.pdf");
        // A line or paragraph separator would print the title over two lines and stay in the file's name: it is a
        // blank, as the screens show the name.
        QTest::newRow("line separator") << QStringLiteral("Studio Esc\u2028Sep") << QStringLiteral("Studio Esc Sep")
                                        << QStringLiteral("Orders_Studio Esc Sep_01.02.2025-15.03.2025.pdf");
        QTest::newRow("paragraph separator and NEL")
            << QStringLiteral("Esc\u2029Sep\u0085") << QStringLiteral("Esc Sep")
            << QStringLiteral("Orders_Esc Sep_01.02.2025-15.03.2025.pdf");
        QTest::newRow("right-to-left letters")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << QString()
            << QStringLiteral("Orders_\u05E9\u05DC\u05D5\u05DD_01.02.2025-15.03.2025.pdf");
    }
    void nameCannotTurnTheTitleAround()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        QFETCH(QString, clientName);
        QFETCH(QString, printedName);
        QFETCH(QString, fileName);
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        m_db.file().exec(QStringLiteral("UPDATE klient SET nazwa = '%1' WHERE id = 1").arg(clientName));
        m_realGenerator = true;

        QVERIFY(run(listed({1, 2, 3}), true));

        QCOMPARE(QDir(docs()).entryList(QDir::Files), QStringList{fileName});
        const QString text = pdfText(docs() + u'/' + fileName);
        const QString titleLine = text.section(u'\n', 0, 0).simplified();
        QVERIFY2(titleLine.startsWith(QStringLiteral("Order Summary: ")), qPrintable(text));
        QVERIFY2(titleLine.endsWith(QStringLiteral(", 01.02.2025 - 15.03.2025")), qPrintable(titleLine));
        if (!printedName.isEmpty())
            QCOMPARE(titleLine,
                     QStringLiteral("Order Summary: ") + printedName + QStringLiteral(", 01.02.2025 - 15.03.2025"));
    }

    // A line or paragraph separator or NEL in the client's name is a line break like any other: neither the title the
    // document is handed nor the file's name holds one (it would print the title over two lines and stay in the name);
    // it is a blank there, as on the screens, so the words on either side stay apart.
    void lineSeparatorsInTheName_leaveTitleAndFileNameOnOneLine_data()
    {
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("line separator") << QStringLiteral("Studio Esc\u2028Sep")
                                        << QStringLiteral("Zlecenia_Studio Esc Sep_01.02.2025-15.03.2025.pdf");
        QTest::newRow("paragraph separator") << QStringLiteral("Studio Esc\u2029Sep")
                                             << QStringLiteral("Zlecenia_Studio Esc Sep_01.02.2025-15.03.2025.pdf");
        QTest::newRow("NEL") << QStringLiteral("Studio Esc\u0085Sep")
                             << QStringLiteral("Zlecenia_Studio Esc Sep_01.02.2025-15.03.2025.pdf");
    }
    void lineSeparatorsInTheName_leaveTitleAndFileNameOnOneLine()
    {
        QFETCH(QString, clientName);
        QFETCH(QString, fileName);
        m_db.file().exec(QStringLiteral("UPDATE klient SET nazwa = '%1' WHERE id = 1").arg(clientName));

        QVERIFY(run(listed({1, 2, 3}), true));

        QCOMPARE(m_generator.document.title,
                 QStringLiteral("Zestawienie Zleceń: Studio Esc Sep, 01.02.2025 - 15.03.2025"));
        QCOMPARE(QDir(docs()).entryList(QDir::Files), QStringList{fileName});
        const QByteArray bytes = fileName.toUtf8();
        for (const QByteArray &lineBreak :
             {QByteArray("\xe2\x80\xa8"), QByteArray("\xe2\x80\xa9"), QByteArray("\xc2\x85")})
            QVERIFY(!bytes.contains(lineBreak) && !m_generator.document.title.toUtf8().contains(lineBreak));
    }

    // A name too long for a file name, in any script, still gives a statement: its file name is cut to fit (the
    // dates and the extension kept) and the file is written where it belongs.
    void longNamesAreSaved_data()
    {
        QTest::addColumn<QString>("clientName");
        QTest::newRow("300 ASCII letters") << QString(300, u'n');
        QTest::newRow("200 emoji") << QStringLiteral("😀").repeated(200);
        QTest::newRow("200 accented letters") << QStringLiteral("ą").repeated(200);
    }
    void longNamesAreSaved()
    {
        QFETCH(QString, clientName);
        m_db.file().exec(QStringLiteral("UPDATE klient SET nazwa = '%1' WHERE id = 1").arg(clientName));

        QVERIFY(run(listed({1, 2, 3}), true));

        const QStringList files = QDir(docs()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString fileName = files.first();
        QVERIFY2(fileName.startsWith(QStringLiteral("Zlecenia_") + clientName.left(20)), qPrintable(fileName));
        QVERIFY2(fileName.endsWith(QStringLiteral("_01.02.2025-15.03.2025.pdf")), qPrintable(fileName));
        QVERIFY(fileName.toUtf8().size() <= 255);
        QCOMPARE(contentsOf(docs() + u'/' + fileName), QByteArray("%PDF-new statement"));
        QCOMPARE(notice()->kind(), SnackBarType::success);
        QCOMPARE(marked(), QStringLiteral("1,2,3"));
    }

    // Emoji in the names and texts of a statement are drawn in the system's pictures face, embedded in the document:
    // no missing glyph is drawn, none is left out, and the rest of each text reads back as typed. (A reader's copy of
    // the text finds "❤" but not "😀": Qt's PDF writer maps no text to glyphs beyond the first 65,536 characters.)
    void emojiAreDrawnInThePicturesFace()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        engine::Preferences::instance().setString(preference_keys::kSelectedLanguage, QStringLiteral("en"));
        m_db.file().exec(QStringLiteral(
            "UPDATE klient SET nazwa = 'Studio 😀 Nord 👍🏽' WHERE id = 1;"
            "UPDATE zlecenie SET opis_zlecenia = 'Plakat ❤️ 1️⃣', nazwisko_osoby_zamawiajacej = 'Ewa "
            "🇵🇱' WHERE id = 1;"
            "UPDATE sesje_poprawkowe SET opis_sesji = 'Kolory 🎨' WHERE opis_sesji = 'Kolory'"));
        ColumnVisibility everyColumn;
        for (const QString &key : statement_columns::keys())
            everyColumn.append({key, true});
        StatementExport::Services real = services();
        real.generate = defaultStatementGenerator;
        StatementExport statement(std::move(real));

        QVERIFY(await(statement.exportPDFBasedOnLanguage(
            listed({1, 2, 3}), m_window.get(), everyColumn, false, [](double) {}, true)));

        const QStringList files = QDir(docs()).entryList(QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("Orders_Studio 😀 Nord 👍🏽_01.02.2025-15.03.2025.pdf")});
        const QString target = docs() + u'/' + files.first();
        const QByteArray pdf = contentsOf(target);
        QVERIFY(!tests::drawnGlyphs(pdf).isEmpty());
        QCOMPARE(tests::missingGlyphsDrawn(pdf), 0);
        QVERIFY(pdf.contains("Symbola"));
        const QString text = pdfText(target);
        for (const QString &piece : {QStringLiteral("Order Summary: Studio\\s+Nord\\s+, 01.02.2025 - 15.03.2025"),
                                     QStringLiteral("Plakat ❤"), QStringLiteral("Ewa"), QStringLiteral("Kolory")})
            QVERIFY2(text.contains(QRegularExpression(piece)), qPrintable(piece + QStringLiteral(" not in:\n") + text));
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text));
    }

    // With marking off, a written statement marks nothing; with it on, only the statement's orders.
    void marksOnlyTheStatementsOrders_data()
    {
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("marked");
        QTest::newRow("marking asked") << true << "2,3";
        QTest::newRow("marking not asked") << false << "";
    }
    void marksOnlyTheStatementsOrders()
    {
        QFETCH(bool, mark);
        m_save.path = QDir(m_db.folder()).filePath(QStringLiteral("picked.pdf"));
        QVERIFY(run(listed({3, 2}), false, mark));
        QTEST(marked(), "marked");
    }
};

QUORVEL_TEST_MAIN(TestStatementExport)
#include "tst_statement_export.moc"
