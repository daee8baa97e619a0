#include "app/ui/widgets/flow_layout.h"
#include "tests/support/test_environment.h"

#include <QWidget>

using quorvel::app::FlowLayout;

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
};

QUORVEL_TEST_MAIN(TestFlowLayout)
#include "tst_flow_layout.moc"
