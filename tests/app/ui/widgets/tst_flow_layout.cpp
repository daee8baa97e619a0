#include "app/ui/widgets/flow_layout.h"
#include "tests/support/test_environment.h"

#include <QWidget>

using quorvel::app::FlowLayout;

namespace {
// A widget that asks for 2000 pixels and makes do with its minimum.
class WideItem : public QWidget {
public:
    WideItem(int minimum, QWidget *parent) : QWidget(parent), m_minimum(minimum) {}
    QSize sizeHint() const override { return {2000, 20}; }
    QSize minimumSizeHint() const override { return {m_minimum, 20}; }

private:
    int m_minimum;
};
} // namespace

// Widgets flowing in lines: where each one lands and how tall the lines make the whole.
class TestFlowLayout : public QObject {
    Q_OBJECT

private slots:
    void arrange_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // Spacing 8 across, 6 down; every widget is 20 high.
        QTest::newRow("one line") << 200 << QList<int>{50, 60, 40} << QList<QPoint>{{0, 0}, {58, 0}, {126, 0}} << 20;
        QTest::newRow("exactly full") << 166 << QList<int>{50, 60, 40} << QList<QPoint>{{0, 0}, {58, 0}, {126, 0}}
                                      << 20;
        QTest::newRow("one pixel short: wraps")
            << 165 << QList<int>{50, 60, 40} << QList<QPoint>{{0, 0}, {58, 0}, {0, 26}} << 46;
        QTest::newRow("wider than the line: alone on its line")
            << 100 << QList<int>{30, 150, 30} << QList<QPoint>{{0, 0}, {0, 26}, {0, 52}} << 72;
        QTest::newRow("nothing") << 100 << QList<int>{} << QList<QPoint>{} << 0;
    }

    void arrange()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        QWidget holder;
        auto *flow = new FlowLayout(8, 6, &holder);
        QList<QWidget *> items;
        for (int itemWidth : widths) {
            auto *item = new QWidget(&holder);
            item->setFixedSize(itemWidth, 20);
            flow->addWidget(item);
            items.append(item);
        }
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->pos(), positions[i]);
    }

    // An item that asks for more than a line but can do with less (a chip with a long name) is given the line's
    // width, never more: the flow never grows wider than its place. One that cannot shrink keeps its width.
    void wideItem_isGivenTheLine_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("expected");
        QTest::newRow("shrinks to the line") << 40 << 100;
        QTest::newRow("cannot shrink") << 150 << 150;
    }
    void wideItem_isGivenTheLine()
    {
        QFETCH(int, minimum);
        QFETCH(int, expected);
        QWidget holder;
        auto *flow = new FlowLayout(8, 6, &holder);
        auto *item = new WideItem(minimum, &holder);
        flow->addWidget(item);
        flow->setGeometry(QRect(0, 0, 100, 40));
        QCOMPARE(item->width(), expected);
        QCOMPARE(item->pos(), QPoint(0, 0));
    }
};

QUORVEL_TEST_MAIN(TestFlowLayout)
#include "tst_flow_layout.moc"
