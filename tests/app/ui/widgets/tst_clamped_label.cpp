#include "app/ui/widgets/clamped_label.h"

#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using quorvel::app::ClampedLabel;

class TestClampedLabel : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineOf"); // the label is as wide as this text
        // The lines shown; one ending in "…" stands for a line that starts with the rest and ends in "…", one ending in
        // "*" for a line that starts with the rest.
        QTest::addColumn<QStringList>("expected");
        const QString pair = QStringLiteral("alpha beta");
        QTest::newRow("short") << "Logo" << pair << QStringList{"Logo"};
        QTest::newRow("empty") << "" << pair << QStringList{};
        QTest::newRow("three lines fill it")
            << "alpha beta alpha beta alpha beta" << pair << QStringList{pair, pair, pair};
        QTest::newRow("a fourth line") << "alpha beta alpha beta alpha beta alpha beta" << pair
                                       << QStringList{pair, pair, "alpha…"};
        QTest::newRow("line breaks") << "one\ntwo\nthree" << pair << QStringList{"one", "two", "three"};
        QTest::newRow("line breaks beyond three")
            << "one\ntwo\nthree\nfour five six seven" << pair << QStringList{"one", "two", "three…"};
        QTest::newRow("a word longer than the line") << QString(80, u'x') << pair << QStringList{"xx*", "xx*", "xx…"};
        QTest::newRow("markup stays text")
            << "logo <b>v2</b> &lt;final&gt;"
            << "logo <b>v2</b> &lt;final&gt;" << QStringList{"logo <b>v2</b> &lt;final&gt;"};
    }
    // At most three lines, wrapped at words; what goes on past them ends the third line in "…".
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineOf);
        QFETCH(QStringList, expected);
        ClampedLabel label(3);
        label.setText(text);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        const int width = label.fontMetrics().horizontalAdvance(lineOf) + 1;
        const QStringList shown = label.shownLines(width);
        QCOMPARE(shown.size(), expected.size());
        for (int index = 0; index < shown.size(); ++index) {
            const QString &want = expected.at(index);
            QVERIFY2(label.fontMetrics().horizontalAdvance(shown.at(index)) <= width, qPrintable(shown.at(index)));
            if (want.endsWith(u'*')) {
                QVERIFY2(shown.at(index).startsWith(want.chopped(1)), qPrintable(shown.at(index)));
                continue;
            }
            if (!want.endsWith(u'…')) {
                QCOMPARE(shown.at(index), want);
                continue;
            }
            QVERIFY2(shown.at(index).endsWith(u'…'), qPrintable(shown.at(index)));
            QVERIFY2(shown.at(index).startsWith(want.chopped(1)), qPrintable(shown.at(index)));
        }
        QCOMPARE(label.text(), text);
    }

    // A label that cuts its text asks for no more width than a few letters, however long a word of it is: a name of
    // ten thousand letters in a row beside other labels leaves them their room and keeps the row inside its window.
    void longWord_asksForLittleWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("10 kB without a blank") << QString(10000, u'W');
        QTest::newRow("300 letters") << QString(300, u'n');
        QTest::newRow("words") << QStringLiteral("Studio Nord ").repeated(30);
    }
    void longWord_asksForLittleWidth()
    {
        QFETCH(QString, text);
        auto window = quorvel::tests::programWindow(QSize(300, 100));
        auto *row = new QHBoxLayout(window.get());
        auto *name = new ClampedLabel(1, window.get());
        name->setText(text);
        auto *time = new quorvel::app::PlainLabel(QStringLiteral("1h 2m 5s"), window.get());
        row->addWidget(name, 1);
        row->addWidget(time);
        QVERIFY(name->minimumSizeHint().width() < 100);
        QVERIFY(window->minimumSizeHint().width() <= window->width());
        QTRY_VERIFY(time->geometry().right() < window->width());
        QVERIFY(time->width() >= time->sizeHint().width());
        QVERIFY2(name->shownText().endsWith(u'…'), qPrintable(name->shownText().left(40)));
        QCOMPARE(name->text(), text);
    }

    // The label asks for the height of the lines it shows, never more than three, and draws them at its width.
    void height()
    {
        auto window = quorvel::tests::programWindow(QSize(200, 300));
        auto *column = new QVBoxLayout(window.get());
        auto *label = new ClampedLabel(3, window.get());
        column->addWidget(label);
        column->addStretch(1);
        const QFontMetrics metrics = label->fontMetrics();
        const int oneLine = metrics.height();
        const int threeLines = 2 * metrics.lineSpacing() + metrics.height();
        label->setText(QStringLiteral("Logo"));
        QCOMPARE(label->heightForWidth(180), oneLine);
        label->setText(QString(40, u'w').append(u' ').repeated(8));
        QCOMPARE(label->heightForWidth(180), threeLines);
        QTRY_COMPARE(label->height(), threeLines);
        QCOMPARE(label->shownText().count(u'\n'), 2);
        QVERIFY(label->shownText().endsWith(u'…'));
    }
};

QUORVEL_TEST_MAIN(TestClampedLabel)
#include "tst_clamped_label.moc"
