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
        QCOMPARE(sheet->y(), bottom);
        QTRY_VERIFY(!moves.tops.isEmpty());
        // One frame's step of the slide at most: well short of half the way.
        QVERIFY2(moves.tops.first() > rest + (bottom - rest) / 2, qPrintable(QString::number(moves.tops.first())));
        QTRY_COMPARE(sheet->y(), rest);
        QVERIFY2(moves.tops.size() >= BottomSheet::kOpenMs / SheetSlide::kLongestStepMs,
                 qPrintable(QString::number(moves.tops.size())));
        sheet->dismissNow();
        QTRY_VERIFY(!sheet);
    }
};

QUORVEL_TEST_MAIN(TestBottomSheet)
#include "tst_bottom_sheet.moc"
