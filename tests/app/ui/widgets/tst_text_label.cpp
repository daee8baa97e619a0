// The break opportunities that let a wrapping label show a long path whole: only paths get them, never at a blank,
// never inside a character; and a label as narrow as a dialog's card then breaks the path instead of cutting it.
#include "app/ui/widgets/text_label.h"

#include "tests/support/test_environment.h"
#include "tests/support/wrapped_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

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

    // Whatever a tip shows (a name without blanks, a long sentence, a path, lines), it wraps inside the screen and
    // shows its text as given: without the breaks it opened as one line up to 32,767 px wide.
    void toolTip_staysOnTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // whether the tip shows all of the text
        QTest::newRow("10 kB without blanks") << QString(10240, u'W') << false;
        QTest::newRow("300 characters without blanks") << QString(300, u'm') << true;
        QTest::newRow("300 characters of words") << QStringLiteral("Studio Nord ").repeated(25) << true;
        QTest::newRow("long path") << QStringLiteral("/home/anna/") + QString(400, u'x') + QStringLiteral(".pdf")
                                   << true;
        QTest::newRow("lines and markup") << QStringLiteral("<b>Nord</b>\nline two & more") << true;
        QTest::newRow("emoji without blanks") << QStringLiteral("😀").repeated(500) << true;
        QTest::newRow("override at the cut") << QStringLiteral("\u202E") + QString(3000, u'a') << false;
    }
    void toolTip_staysOnTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), plainToolTip(text), &owner);
        QLabel *tip = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
                tip = qobject_cast<QLabel *>(widget);
        }
        QVERIFY(tip);
        const QRect screen = owner.screen()->availableGeometry();
        QVERIFY2(tip->width() <= screen.width(), qPrintable(QString::number(tip->width())));
        QVERIFY2(tip->height() <= screen.height(), qPrintable(QString::number(tip->height())));

        QTextDocument document;
        document.setHtml(tip->text());
        QString shown = document.toPlainText().remove(kBreak);
        if (whole) {
            QCOMPARE(shown, text);
        } else {
            QVERIFY(shown.endsWith(QChar(0x2026)));
            // A cut text shows its start as a name is shown: an override in it turns nothing, not even the "…".
            shown.remove(QChar(0x2026)).remove(QChar(0x2068)).remove(QChar(0x2069));
            QVERIFY(QString(text).remove(QChar(0x202E)).startsWith(shown));
        }
        QToolTip::hideText();
    }
};

QUORVEL_TEST_MAIN(TestTextLabel)
#include "tst_text_label.moc"
