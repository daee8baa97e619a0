#include "engine/widgets/swipe_actions.h"
#include "tests/support/test_environment.h"

#include <QPropertyAnimation>
#include <QTest>
#include <QToolButton>

using quorvel::engine::SwipeActions;

class TestSwipeActions : public QObject {
    Q_OBJECT

    struct Row {
        QWidget window;
        SwipeActions *swipe = nullptr;
        QStringList ran;
        Row()
        {
            window.resize(400, 80);
            swipe = new SwipeActions(new QWidget, &window);
            swipe->resize(400, 80);
            swipe->setStartActions(
                {{QStringLiteral("files"), QIcon(), Qt::darkGreen, QString(), [this] { ran << "files"; }}}, 0.25);
            swipe->setEndActions({{QStringLiteral("close"), QIcon(), Qt::gray, QString(), [this] { ran << "close"; }},
                                  {QStringLiteral("delete"), QIcon(), Qt::red, QString(), [this] { ran << "delete"; }}},
                                 0.5);
            window.show();
        }
        // Drags the content by dx with the mouse and lets the row settle.
        void drag(int dx)
        {
            QWidget *content = swipe->content();
            const QPoint from(200, 40);
            QTest::mousePress(content, Qt::LeftButton, {}, from);
            // The content moves under the pointer: each point is given where the content stands now.
            for (int step = 1; step <= 4; ++step)
                QTest::mouseMove(content, from + QPoint(dx * step / 4 - swipe->offset(), 0));
            QTest::mouseRelease(content, Qt::LeftButton, {}, from + QPoint(dx - swipe->offset(), 0));
            QTRY_VERIFY(settled());
        }
        // No snap is under way: the row stands where it snapped to (a snap's animation goes when it ends).
        bool settled() const { return !swipe->findChild<QPropertyAnimation *>(); }
    };

private slots:
    void drag_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("offset");
        QTest::newRow("left past half the end pane") << -150 << -200;
        QTest::newRow("left short of half") << -90 << 0;
        QTest::newRow("right past half the start pane") << 60 << 100;
        QTest::newRow("right short of half") << 40 << 0;
        QTest::newRow("a wobble is no drag") << -5 << 0;
    }
    void drag()
    {
        QFETCH(int, dx);
        QFETCH(int, offset);
        Row row;
        row.drag(dx);
        QCOMPARE(row.swipe->offset(), offset);
    }

    void action_runsAndCloses()
    {
        Row row;
        row.drag(-150);
        QTest::mouseClick(row.swipe->findChild<QToolButton *>(QStringLiteral("delete")), Qt::LeftButton);
        QTRY_COMPARE(row.ran, QStringList{"delete"});
        QTRY_COMPARE(row.swipe->offset(), 0);
    }

    // The buttons of a pane take their actions' colours as the pane first shows, and keep them; a row that is never
    // slid open gives them no style of their own. Hidden, they still run their actions.
    void paneButtons_takeTheirLookAsThePaneShows()
    {
        Row row;
        const QList<QToolButton *> buttons = row.swipe->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 3);
        for (const QToolButton *button : buttons) {
            QVERIFY(!button->isVisible());
            QVERIFY(button->styleSheet().isEmpty());
        }
        row.drag(-150);
        auto *remove = row.swipe->findChild<QToolButton *>(QStringLiteral("delete"));
        auto *close = row.swipe->findChild<QToolButton *>(QStringLiteral("close"));
        QVERIFY(remove->isVisible());
        QVERIFY(remove->styleSheet().contains(QColor(Qt::red).name(QColor::HexArgb)));
        QVERIFY(close->styleSheet().contains(QColor(Qt::gray).name(QColor::HexArgb)));
        QVERIFY(row.swipe->findChild<QToolButton *>(QStringLiteral("files"))->styleSheet().isEmpty());
        row.swipe->close();
        QTRY_VERIFY(row.settled() && row.swipe->offset() == 0);
        QVERIFY(!remove->isVisible());
        QVERIFY(remove->styleSheet().contains(QColor(Qt::red).name(QColor::HexArgb)));
        row.swipe->findChild<QToolButton *>(QStringLiteral("files"))->click();
        QCOMPARE(row.ran, QStringList{"files"});
    }

    void slidingOff_keepsTheRowClosed()
    {
        Row row;
        row.swipe->setSlidingEnabled(false);
        row.drag(-150);
        QCOMPARE(row.swipe->offset(), 0);
        row.swipe->setSlidingEnabled(true);
        row.drag(-150);
        QCOMPARE(row.swipe->offset(), -200);
        row.swipe->setSlidingEnabled(false);
        QCOMPARE(row.swipe->offset(), 0);
    }
};

QUORVEL_TEST_MAIN(TestSwipeActions)
#include "tst_swipe_actions.moc"
