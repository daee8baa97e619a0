// The statistics archive's dialog: its card is dark frosted glass, so the screen below shows only as a soft blur,
// never as the sharp page seen through a tinted pane.
#include "app/l10n/s.h"
#include "app/stats/archive/monthly_statistics_selector.h"
#include "app/stats/archive/monthly_statistics_selector_state.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "engine/widgets/frosted_glass.h"
#include "tests/support/paint_log.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr int kStripe = 4;

// A page of sharp black and white stripes across its width, kStripe pixels tall each.
class StripedPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += kStripe)
            painter.fillRect(0, y, width(), kStripe, (y / kStripe) % 2 ? Qt::white : Qt::black);
    }
};

QCoro::Task<std::optional<QDateTime>> noDate()
{
    co_return std::nullopt;
}

QCoro::Task<QVariantMap> noMonth(QDateTime)
{
    co_return QVariantMap();
}

// How much brighter the card shows over the page's white stripes than over its black ones, along its padding at both
// sides, away from the corners: what of the page shows through sharply.
double stripesShowingThrough(const QImage &window, const QRect &card)
{
    double white = 0;
    double black = 0;
    int whites = 0;
    int blacks = 0;
    for (int y = card.top() + 2 * StatisticsArchiveDialog::kCornerRadius;
         y < card.bottom() - 2 * StatisticsArchiveDialog::kCornerRadius; ++y) {
        for (int x : {card.left() + 2, card.left() + 3, card.right() - 3, card.right() - 2}) {
            const int lightness = window.pixelColor(x, y).lightness();
            if ((y / kStripe) % 2) {
                white += lightness;
                ++whites;
            } else {
                black += lightness;
                ++blacks;
            }
        }
    }
    return white / whites - black / blacks;
}

} // namespace

class TestStatisticsArchiveDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
        S::load(QStringLiteral("en"));
    }

    void card_isFrostedGlass()
    {
        auto window = tests::programWindow({428, 700});
        auto *page = new StripedPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        StatisticsArchiveExport::Sources sources;
        sources.firstDate = noDate;
        sources.month = noMonth;
        QPointer<StatisticsArchiveDialog> dialog = new StatisticsArchiveDialog(sources, page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QTRY_VERIFY(dialog->isVisible());
        QTRY_COMPARE(dialog->selector()->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);

        // The glass fills the card below the archive, blurring and tinting what lies behind.
        engine::FrostedGlass *glass = dialog->glass();
        QVERIFY(glass);
        QCOMPARE(glass->parentWidget(), dialog->card());
        QCOMPARE(glass->geometry(), QRect(QPoint(0, 0), dialog->cardGeometry().size()));
        QCOMPARE(dialog->card()->children().indexOf(glass), 0);
        QCOMPARE(glass->blurSigma(), StatisticsArchiveDialog::kBlurSigma);
        QCOMPARE(glass->tint(), AppColors::translucentDialogBackground());
        QCOMPARE(glass->cornerRadius(), qreal(StatisticsArchiveDialog::kCornerRadius));

        // On screen the stripes below the card are blurred away; beside the card they show under the barrier.
        QTest::qWait(50);
        const QImage shot = window->grab().toImage();
        const QRect card = dialog->cardGeometry();
        const double through = stripesShowingThrough(shot, card);
        QVERIFY2(qAbs(through) < 1.5, qPrintable(QString::number(through)));
        const int beside = card.left() / 2;
        QVERIFY(shot.pixelColor(beside, 5 * kStripe).lightness() - shot.pixelColor(beside, 4 * kStripe).lightness() >
                50);
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("statistics_archive_glass.png")));
        dialog->close();
        QTRY_VERIFY(!dialog);
    }

    // What turns on the card (the export's ring, a loading ring) blurs nothing again and has nothing of the page below
    // painted beyond its own place: the glass draws the picture of the page it took.
    void turningOnTheCard_repaintsNothingBelow()
    {
        auto window = tests::programWindow({428, 700});
        auto *page = new StripedPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        StatisticsArchiveExport::Sources sources;
        sources.firstDate = noDate;
        sources.month = noMonth;
        QPointer<StatisticsArchiveDialog> dialog = new StatisticsArchiveDialog(sources, page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QTRY_VERIFY(dialog->isVisible());
        QTRY_COMPARE(dialog->selector()->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        // The text in the card's middle ("No data") stands for what turns there.
        QWidget *button = dialog->selector()->archiveMessage();
        QTRY_VERIFY(button->isVisible());
        tests::PaintLog turning(*button);
        tests::PaintLog below(*page);
        const QRect changed(page->mapFrom(window.get(), button->mapTo(window.get(), QPoint(0, 0))), button->size());
        // A frame of it, as a turning ring draws one; whether of the page only the part under it was painted meanwhile
        // (Qt composes it there), the glass blurring nothing again.
        const auto frame = [&] {
            below.regions.clear();
            const qsizetype before = turning.regions.size();
            button->update();
            return QTest::qWaitFor([&] { return turning.regions.size() > before; }) &&
                   changed.contains(below.all().boundingRect());
        };
        QTRY_VERIFY(frame()); // the archive has opened
        for (int i = 0; i < 10; ++i)
            QVERIFY(frame());
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("statistics_archive_glass_kept.png")));

        dialog->close();
        QTRY_VERIFY(!dialog);
    }
};

QUORVEL_TEST_MAIN(TestStatisticsArchiveDialog)
#include "tst_statistics_archive_dialog.moc"
