#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "app/ui/widgets/text_label.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The tool tip shown after the pointer rests at the point of the widget, empty when none is.
QString toolTipAt(QWidget *widget, const QPoint &point)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<the tool tip before did not go>");
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestElidedTextTips : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        quorvel::app::AppFonts::applyAsDefault();
    }

    void cleanup() { QToolTip::hideText(); }

    void fit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineOf"); // the place is as wide as this text
        QTest::addColumn<int>("maximumLines");
        QTest::addColumn<QStringList>("expected"); // a line ending in "…" stands for one that starts with the rest
        QTest::addColumn<bool>("cut");
        const QString pair = QStringLiteral("alpha beta");
        QTest::newRow("fits") << "alpha" << pair << 1 << QStringList{"alpha"} << false;
        QTest::newRow("one line, cut") << "alpha beta gamma" << pair << 1 << QStringList{"alpha…"} << true;
        QTest::newRow("two lines hold it") << "alpha beta gamma" << pair << 2 << QStringList{pair, "gamma"} << false;
        QTest::newRow("two lines, cut") << "alpha beta alpha beta gamma" << pair << 2 << QStringList{pair, "alpha…"}
                                        << true;
        QTest::newRow("a line break, room on one line")
            << "alpha\nbeta" << QStringLiteral("alpha beta gamma") << 1 << QStringList{"alpha beta"} << false;
        QTest::newRow("empty") << "" << pair << 1 << QStringList{} << false;
    }
    // The lines fit the width, the last one ends in "…" exactly when the text goes on, and the place is remembered
    // with the whole text.
    void fit()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineOf);
        QFETCH(int, maximumLines);
        QFETCH(QStringList, expected);
        QFETCH(bool, cut);
        QWidget widget;
        auto *tips = new ElidedTextTips(&widget);
        const QFontMetrics metrics(widget.font());
        const QRect area(4, 4, metrics.horizontalAdvance(lineOf) + 1, 40);
        const QStringList lines = tips->fit(text, widget.font(), area, maximumLines);
        QCOMPARE(lines.size(), expected.size());
        for (int index = 0; index < lines.size(); ++index) {
            QVERIFY2(metrics.horizontalAdvance(lines.at(index)) <= area.width(), qPrintable(lines.at(index)));
            const QString &want = expected.at(index);
            if (want.endsWith(u'…')) {
                QVERIFY2(lines.at(index).endsWith(u'…'), qPrintable(lines.at(index)));
                QVERIFY2(lines.at(index).startsWith(want.chopped(1)), qPrintable(lines.at(index)));
            } else {
                QCOMPARE(lines.at(index), want);
            }
        }
        QCOMPARE(tips->places().size(), 1);
        QCOMPARE(tips->places().first().wholeText, text);
        QCOMPARE(tips->places().first().shownLines, lines);
        QCOMPARE(tips->places().first().cut, cut);
    }

    // Over a cut place the whole text shows, as typed; over a place that fits, the widget's own tool tip (or none);
    // a new paint forgets the places of the one before.
    void toolTipShowsTheWholeTextOfACutPlace()
    {
        auto window = quorvel::tests::shownWindow({300, 100});
        auto *tips = new ElidedTextTips(window.get());
        const QString whole = QStringLiteral("Studio <b>Kwadrat</b> & Wspólnicy");
        tips->add(QRect(0, 0, 100, 20), whole, {QStringLiteral("Studio <b>…")}, true);
        tips->add(QRect(0, 30, 100, 20), QStringLiteral("Logo"), {QStringLiteral("Logo")}, false);
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), plainToolTip(whole));
        QCOMPARE(tips->wholeTextAt(QPoint(50, 10)), whole);
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 40)), QString());
        window->setToolTip(QStringLiteral("own"));
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 40)), QStringLiteral("own"));
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), plainToolTip(whole));
        tips->clear();
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), QStringLiteral("own"));
    }
};

QUORVEL_TEST_MAIN(TestElidedTextTips)
#include "tst_elided_text_tips.moc"
