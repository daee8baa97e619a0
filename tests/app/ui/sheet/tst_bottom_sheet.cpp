// The sheet's slide is seen from its start, even when its first frame comes late.
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/sheet/sheet_slide.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The top edges a widget is moved to, one after another.
class MoveLog : public QObject {
public:
    explicit MoveLog(QWidget &widget) { widget.installEventFilter(this); }
    QList<int> tops;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            tops << static_cast<QWidget *>(watched)->y();
        return false;
    }
};

// A page whose first paint takes this long, as a page drawn for the first time on a busy machine.
class SlowFirstPaint : public QWidget {
public:
    explicit SlowFirstPaint(int ms) : m_ms(ms) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < m_ms) {
        }
        m_ms = 0;
    }

private:
    int m_ms;
};

// Notes that the widget it watches was painted.
class PaintSeen : public QObject {
public:
    PaintSeen(bool *painted, QObject *parent) : QObject(parent), m_painted(painted) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            *m_painted = true;
        return false;
    }

private:
    bool *m_painted;
};

} // namespace

class TestBottomSheet : public QObject {
    Q_OBJECT

private slots:
    // The opening's first frame shows the sheet one step up from the bottom, and however long that frame takes to draw
    // (a page drawn for the first time on a busy machine), the slide goes on over several frames to its place: it is
    // seen, not found already in place.
    void opening_isSeenFromTheBottom_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::newRow("on time") << 0;
        QTest::newRow("first frame drawn in 400 ms") << 400;
        QTest::newRow("first frame drawn in a second") << 1000;
    }
    void opening_isSeenFromTheBottom()
    {
        QFETCH(int, busyMs);
        auto host = tests::programWindow({428, 700});
        QPointer<BottomSheet> sheet = new BottomSheet(new SlowFirstPaint(busyMs), host.get(), 0.9);
        MoveLog moves(*sheet);
        const int bottom = host->height();
        const int rest = bottom - sheet->height();
        // One frame's step of the slide, shown at once: well short of half the way.
        QVERIFY2(sheet->y() < bottom && sheet->y() > rest + (bottom - rest) / 2,
                 qPrintable(QString::number(sheet->y())));
        QTRY_COMPARE(sheet->y(), rest);
        QVERIFY2(moves.tops.size() >= BottomSheet::kOpenMs / SheetSlide::kLongestStepMs,
                 qPrintable(QString::number(moves.tops.size())));
        sheet->dismissNow();
        QTRY_VERIFY(!sheet);
    }

    // Work the page's opening queues (the answer of its first read making its cards) waits for the slide's first
    // frame: when it runs, the sheet has been painted a step up from the bottom already.
    void opening_isPaintedBeforeWorkQueuedMeanwhile()
    {
        auto host = tests::programWindow({428, 700});
        const int bottom = host->height();
        auto *page = new QWidget;
        bool painted = false;
        page->installEventFilter(new PaintSeen(&painted, page));
        QPointer<BottomSheet> sheet;
        int paintedTop = -1;
        bool ran = false;
        QMetaObject::invokeMethod(
            page,
            [&] {
                ran = true;
                paintedTop = painted && sheet ? sheet->y() : -1;
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 300) {
                }
            },
            Qt::QueuedConnection);
        sheet = new BottomSheet(page, host.get(), 0.9);
        const int rest = bottom - sheet->height();
        QTRY_VERIFY(ran);
        QVERIFY2(paintedTop > rest + (bottom - rest) / 2 && paintedTop < bottom,
                 qPrintable(QString::number(paintedTop)));
        QTRY_COMPARE(sheet->y(), rest);
        sheet->dismissNow();
        QTRY_VERIFY(!sheet);
    }
};

QUORVEL_TEST_MAIN(TestBottomSheet)
#include "tst_bottom_sheet.moc"
