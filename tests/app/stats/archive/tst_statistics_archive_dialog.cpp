// The statistics archive's dialog: its card is dark frosted glass, so the screen below shows only as a soft blur,
// never as the sharp page seen through a tinted pane.
#include "app/l10n/s.h"
#include "app/stats/archive/monthly_statistics_selector.h"
#include "app/stats/archive/monthly_statistics_selector_state.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "engine/widgets/font_loader.h"
#include "engine/widgets/frosted_glass.h"
#include "tests/support/paint_log.h"
#include "tests/support/save_answer.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <optional>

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

    // A long export: while its ring turns and its progress moves over months read one after another, nothing of the
    // page below is painted again, neither by Qt's composing of the window nor for the glass.
    void longExport_paintsNothingBelow()
    {
        auto window = tests::programWindow({428, 700});
        auto *page = new StripedPage(window.get());
        page->setGeometry(window->rect());
        page->show();
        constexpr int kMonths = 40;
        QPointer<StatisticsArchiveDialog> dialog;
        bool exporting = false;
        int read = 0;
        bool watching = false;
        tests::PaintLog below(*page);
        std::optional<tests::PaintLog> button;
        std::optional<tests::PaintLog> progress;
        QList<QRegion> paintedBelow;
        int buttonPaints = 0;
        int progressPaints = 0;
        StatisticsArchiveExport::Sources sources;
        sources.firstDate = []() -> QCoro::Task<std::optional<QDateTime>> {
            co_return QDateTime(QDate::currentDate().addMonths(-(kMonths - 1)), QTime(9, 0));
        };
        // The figures of the month shown are read at once; the export's months each take a while. What is painted is
        // watched from when the progress shows until the last month is read.
        sources.month = [&](QDateTime) -> QCoro::Task<QVariantMap> {
            if (!exporting)
                co_return QVariantMap();
            if (!watching && dialog && dialog->selector()->exporter().isProgressShown()) {
                watching = true;
                below.regions.clear();
                button->regions.clear();
                progress->regions.clear();
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(25));
            if (++read == kMonths && watching) {
                paintedBelow = below.regions;
                buttonPaints = int(button->regions.size());
                progressPaints = int(progress->regions.size());
            }
            co_return QVariantMap();
        };
        QTemporaryDir folder;
        tests::SaveAnswer answer;
        answer.path = folder.filePath(QStringLiteral("archive.csv"));
        dialog = new StatisticsArchiveDialog(sources, page, [&](QWidget *, QString title, QString suggestedName) {
            return tests::answerSave(&answer, std::move(title), std::move(suggestedName));
        });
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        MonthlyStatisticsSelector *selector = dialog->selector();
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QTRY_VERIFY(selector->exportButton()->isVisible());
        button.emplace(*selector->exportButton());
        progress.emplace(*selector->exportProgress());

        exporting = true;
        QTest::mouseClick(selector->exportButton(), Qt::LeftButton);
        QTRY_VERIFY(watching);
        // The picture taken for a person renders the page itself: not a repaint of the screen.
        const qsizetype paintedBeforePicture = below.regions.size();
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("statistics_archive_exporting.png")));
        below.regions.resize(paintedBeforePicture);
        QTRY_VERIFY_WITH_TIMEOUT(!selector->exporter().isExporting(), 10000);
        QCOMPARE(read, kMonths);
        QVERIFY(QFile::exists(*answer.path));
        // The ring turned and the progress moved meanwhile, each painted on its own.
        QVERIFY2(buttonPaints >= 5, qPrintable(QString::number(buttonPaints)));
        QVERIFY(progressPaints > 0);
        QRect paintedArea;
        for (const QRegion &region : std::as_const(paintedBelow))
            paintedArea |= region.boundingRect();
        QVERIFY2(paintedBelow.isEmpty(), qPrintable(QStringLiteral("%1 paints of the page, within %2,%3 %4x%5")
                                                        .arg(paintedBelow.size())
                                                        .arg(paintedArea.x())
                                                        .arg(paintedArea.y())
                                                        .arg(paintedArea.width())
                                                        .arg(paintedArea.height())));

        dialog->close();
        QTRY_VERIFY(!dialog);
    }
};

QUORVEL_TEST_MAIN(TestStatisticsArchiveDialog)
#include "tst_statistics_archive_dialog.moc"
