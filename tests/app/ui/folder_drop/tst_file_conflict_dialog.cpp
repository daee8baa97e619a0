#include "app/l10n/s.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::app;

class TestFileConflictDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { S::load(QStringLiteral("en")); }

    // Each button answers its choice with the prefix as it stands in the field.
    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed"); // replaces the field's text; "<keep>" leaves "copy_"
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("replace") << "conflictReplace"
                                 << "<keep>" << int(ConflictResolution::replace) << "copy_";
        QTest::newRow("prefix as typed") << "conflictPrefixButton"
                                         << " v2_ " << int(ConflictResolution::prefix) << " v2_ ";
        QTest::newRow("cancel") << "conflictCancel"
                                << "<keep>" << int(ConflictResolution::cancel) << "copy_";
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(int, resolution);
        QFETCH(QString, prefix);
        auto window = tests::programWindow();
        QFuture<FileConflictAnswer> answer = askFileConflict(window.get(), QStringLiteral("brief.pdf"));
        auto *dialog = window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->isBarrierDismissible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("conflictDescription"))->text(),
                 QStringLiteral("A file named \"brief.pdf\" already exists in this folder. Choose an action."));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("conflictPrefix"));
        QCOMPARE(field->text(), QStringLiteral("copy_"));
        QCOMPARE(field->placeholderText(), QStringLiteral("e.g., copy_"));
        if (typed != QStringLiteral("<keep>"))
            field->setText(typed);
        dialog->findChild<QAbstractButton *>(button)->click();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(int(answer.result().resolution), resolution);
        QCOMPARE(answer.result().prefix, prefix);
        QTRY_VERIFY(!window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog")));
    }

    // Escape and a click beside it leave it open; when the window goes, the answer is cancel.
    void onlyTheButtonsClose()
    {
        auto window = tests::programWindow();
        QFuture<FileConflictAnswer> answer = askFileConflict(window.get(), QStringLiteral("a.txt"));
        auto *dialog = window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(dialog->isVisible());
        QVERIFY(!answer.isFinished());
        window.reset();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result().resolution, ConflictResolution::cancel);
    }

    // A file's name set inside the question reads in the order of its letters, without its direction controls: the
    // name is never turned round, nor the question's own words after it ("already exists ...").
    void fileName_readsWithoutItsDirectionControls_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("Evilfdp.exe");
        QTest::newRow("an embedding") << QStringLiteral("brief\u202B.pdf") << QStringLiteral("brief.pdf");
        QTest::newRow("an isolate closed early, then an override")
            << QStringLiteral("Evil\u2069\u202Efdp.exe") << QStringLiteral("Evilfdp.exe");
    }
    void fileName_readsWithoutItsDirectionControls()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, shown);
        auto window = tests::programWindow();
        QFuture<FileConflictAnswer> answer = askFileConflict(window.get(), fileName);
        auto *dialog = window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"));
        QVERIFY(dialog);
        const QString text = dialog->findChild<QLabel *>(QStringLiteral("conflictDescription"))->text();
        QVERIFY2(tests::readsAsItsFolder(text), qPrintable(text));
        QVERIFY2(text.contains(QLatin1Char('"') + shown + QStringLiteral("\" already")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("\" already exists in this folder. Choose an action.")));
        dialog->findChild<QAbstractButton *>(QStringLiteral("conflictCancel"))->click();
        QTRY_VERIFY(answer.isFinished());
    }
};

QUORVEL_TEST_MAIN(TestFileConflictDialog)
#include "tst_file_conflict_dialog.moc"
