// The break opportunities that let a wrapping label show a long path whole: only paths get them, never at a blank,
// never inside a character; and a label as narrow as a dialog's card then breaks the path instead of cutting it.
#include "app/ui/widgets/text_label.h"

#include "tests/support/test_environment.h"
#include "tests/support/wrapped_text.h"

#include <QFontMetrics>
#include <QLabel>

using namespace quorvel::app;

namespace {

const QChar kBreak(0x200B);

// The text with "|" where a break opportunity was put.
QString shown(const QString &text)
{
    QString out = withPathBreaks(text);
    return out.replace(kBreak, QLatin1Char('|'));
}

// The widest line of the text laid out as a word-wrapping label of that width and font lays it out.
qreal widestLine(const QString &text, const QFont &font, int width)
{
    return quorvel::tests::widestWrappedLine(text, Qt::PlainText, font, width);
}

} // namespace

class TestTextLabel : public QObject {
    Q_OBJECT

private slots:
    void pathBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no path") << "Renamed: 3\nSkipped: 0. well-known e.g."
                                 << "Renamed: 3\nSkipped: 0. well-known e.g.";
        QTest::newRow("posix path") << "saved to: /o/Orders/report_1.csv\n"
                                    << "saved to: /|o/|Orders/|report_|1.|csv\n";
        QTest::newRow("windows path") << "C:\\Users\\ala"
                                      << "C:\\|Users\\|ala";
        QTest::newRow("trailing separator") << "/o/"
                                            << "/|o/";
        QTest::newRow("long name") << "/Zleceniodawcy2024Archiwum"
                                   << "/|Zleceniodawc|y2024Archiwu|m";
        QTest::newRow("words beside a path stay whole") << "Zarchiwizowane /a Zarchiwizowane"
                                                        << "Zarchiwizowane /|a Zarchiwizowane";
        QTest::newRow("combining mark") << "/e\u0301.png" << QString::fromUtf8("/|e\u0301.|png");
        QTest::newRow("surrogate pair") << QString::fromUtf8("/\U0001F600.png")
                                        << QString::fromUtf8("/|\U0001F600.|png");
        QTest::newRow("empty") << ""
                               << "";
    }

    void pathBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(shown(text), expected);
        QString back = withPathBreaks(text);
        QCOMPARE(back.remove(kBreak), text);
    }

    // A report's path far wider than the label fits line by line, where without the breaks it runs past the edge.
    void longPath_fitsANarrowLabel()
    {
        const QString text = QStringLiteral("CSV report saved to: /home/anna.kowalska/Documents/Studio_Projects_2024/"
                                            "Orders/folder_migration_report_20261216_010203.csv");
        const QFont font = QLabel().font();
        // Narrower than the report's file name, wider than any of its parts.
        const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("folder_migration_report_"));
        QVERIFY(QFontMetrics(font).horizontalAdvance(text) > 2 * width);
        QVERIFY(widestLine(text, font, width) > width);
        QVERIFY(widestLine(withPathBreaks(text), font, width) <= width);
    }
};

QUORVEL_TEST_MAIN(TestTextLabel)
#include "tst_text_label.moc"
