// The question about a file already where a document is saved: whatever the names, it shows the question whole, both
// names (cut in their middle with "…" where they are longer than a line, their ends kept) and the new name's number.
#include "app/ui/dialog/existing_file_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QTextDocument>

using namespace quorvel;
using namespace quorvel::app;

class TestExistingFileDialog : public QObject {
    Q_OBJECT

private slots:
    void namesShowTheirEnds_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("keptName");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short names") << QStringLiteral("Orders_Nord_07.12.2026-11.12.2026.pdf")
                                     << QStringLiteral("Orders_Nord_07.12.2026-11.12.2026 (2).pdf") << false;
        QTest::newRow("names of 60 characters")
            << QStringLiteral("Orders_Studio_Kwadrat_Projekty_Graficzne_07.12.2026-11.12.2026.pdf")
            << QStringLiteral("Orders_Studio_Kwadrat_Projekty_Graficzne_07.12.2026-11.12.2026 (2).pdf") << false;
        QTest::newRow("names of 240 characters")
            << QStringLiteral("Orders_Client10k_") + QString(200, u'K') + QStringLiteral("_07.12.2026-11.12.2026.pdf")
            << QStringLiteral("Orders_Client10k_") + QString(196, u'K') +
                   QStringLiteral("_07.12.2026-11.12.2026 (2).pdf")
            << true;
        QTest::newRow("an override in the names")
            << QStringLiteral("Orders_\u202E") + QString(200, u'x') + QStringLiteral("_07.12.2026-11.12.2026.pdf")
            << QStringLiteral("Orders_\u202E") + QString(200, u'x') + QStringLiteral("_07.12.2026-11.12.2026 (2).pdf")
            << true;
    }
    void namesShowTheirEnds()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, keptName);
        QFETCH(bool, cut);
        auto window = tests::programWindow(QSize(428, 700));
        QFuture<ExistingFileChoice> answer = askAboutExistingFile(window.get(), fileName, keptName);
        auto *dialog = window->findChild<QuorvelDialog *>(QStringLiteral("existingFileDialog"));
        QVERIFY(dialog);
        auto *label = qobject_cast<QLabel *>(dialog->content());
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        QTextDocument document;
        document.setHtml(label->text());
        const QString shown = document.toPlainText().remove(QChar(0x200B));
        QVERIFY2(shown.contains(QStringLiteral("_07.12.2026-11.12.2026 (2).pdf\u201D?")) ||
                     shown.contains(QStringLiteral("_07.12.2026-11.12.2026 (2).pdf\u2069\u201D?")),
                 qPrintable(shown));
        QCOMPARE(shown.count(QChar(0x2026)), cut ? 2 : 0);
        // Nothing is clipped: the body is as tall as its lines and no line is wider than the body.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setTextWidth(label->contentsRect().width());
        QVERIFY2(document.idealWidth() <= label->contentsRect().width(),
                 qPrintable(QString::number(document.idealWidth())));
        QCOMPARE(label->toolTip().isEmpty(), !cut);
        QVERIFY(tests::savePngIfAsked(window.get(),
                                      QStringLiteral("existing_file_%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'))));
        dialog->reject();
        QTRY_VERIFY(answer.isFinished());
    }
};

QUORVEL_TEST_MAIN(TestExistingFileDialog)
#include "tst_existing_file_dialog.moc"
