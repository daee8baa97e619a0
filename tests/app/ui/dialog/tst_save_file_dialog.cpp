#include "app/ui/dialog/save_file_dialog.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace quorvel;
using app::askForSaveFile;

class TestSaveFileDialog : public QObject {
    Q_OBJECT

    static QFileDialog *openDialog(QWidget *window)
    {
        QFileDialog *dialog = nullptr;
        const bool found = QTest::qWaitFor(
            [&] { return (dialog = window->findChild<QFileDialog *>(QStringLiteral("saveFileDialog"))) != nullptr; });
        return found ? dialog : nullptr;
    }

private slots:
    // On a fresh home the documents folder the platform names does not exist yet: it is made, so the proposed
    // path can be saved to; where it cannot be made (a file of that name), the home folder is proposed.
    void proposedFolder_existsOnAFreshHome()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents.isEmpty());
        QDir(documents).removeRecursively();
        QCOMPARE(app::proposedSaveFolder(), documents);
        QVERIFY(QFileInfo(documents).isDir());

        QVERIFY(QDir(documents).removeRecursively());
        QFile blocker(documents);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(app::proposedSaveFolder(), QDir::homePath());
        QVERIFY(blocker.remove());
    }

    // The dialog opens on the documents folder with the suggested name and only the extension offered; accepting it
    // answers the path, closing it answers nothing; neither blocks the caller.
    void answersThePathOrNothing()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        auto window = tests::programWindow();

        QFuture<std::optional<QString>> answer =
            askForSaveFile(window.get(), QStringLiteral("Save as CSV"), QStringLiteral("Quorvel_Statistics.csv"),
                           QStringLiteral("csv"));
        QVERIFY(!answer.isFinished());
        QFileDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save as CSV"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("*.csv")});
        const QString expected = QDir(documents).filePath(QStringLiteral("Quorvel_Statistics.csv"));
        QCOMPARE(dialog->selectedFiles(), QStringList{expected});
        static_cast<QDialog *>(dialog)->accept();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), std::optional<QString>(expected));

        QTRY_VERIFY(!window->findChild<QFileDialog *>());
        answer =
            askForSaveFile(window.get(), QStringLiteral("Save as CSV"), QStringLiteral("a.csv"), QStringLiteral("csv"));
        QTRY_VERIFY((dialog = openDialog(window.get())) != nullptr);
        dialog->reject();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), std::nullopt);
    }

    // A file picked that exists: the dialog asks before answering its path, unless the caller asks about it itself
    // (the statement's export, with its own Replace / Keep both), when the path is answered as picked and nothing
    // asks twice.
    void existingFileIsConfirmedUnlessTheCallerAsks_data()
    {
        QTest::addColumn<bool>("confirmOverwrite");
        QTest::newRow("the dialog asks") << true;
        QTest::newRow("the caller asks") << false;
    }
    void existingFileIsConfirmedUnlessTheCallerAsks()
    {
        QFETCH(bool, confirmOverwrite);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        const QString existing = QDir(documents).filePath(QStringLiteral("statement.pdf"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-sent already");
        file.close();
        auto window = tests::programWindow();

        const QFuture<std::optional<QString>> answer =
            askForSaveFile(window.get(), QStringLiteral("Save"), QStringLiteral("statement.pdf"), QStringLiteral("pdf"),
                           confirmOverwrite);
        QFileDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        // The dialog's own question is modal: note it and say no, which leaves the dialog open.
        bool questionShown = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                questionShown = true;
                box->done(QMessageBox::No);
            }
        });
        poll.start();
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, which checks the file
        poll.stop();

        QCOMPARE(questionShown, confirmOverwrite);
        if (confirmOverwrite) {
            QVERIFY(!answer.isFinished());
            dialog->reject();
            QTRY_VERIFY(answer.isFinished());
            QCOMPARE(answer.result(), std::nullopt);
        } else {
            QTRY_VERIFY(answer.isFinished());
            QCOMPARE(answer.result(), std::optional<QString>(existing));
        }
        QFile kept(existing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("%PDF-sent already"));
    }
};

QUORVEL_TEST_MAIN(TestSaveFileDialog)
#include "tst_save_file_dialog.moc"
