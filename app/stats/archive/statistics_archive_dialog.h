#pragma once

#include "app/stats/archive/statistics_archive_export.h"
#include "app/ui/dialog/quorvel_dialog.h"

namespace quorvel::engine {
class FrostedGlass;
}

namespace quorvel::app {

class MonthlyStatisticsSelector;

// The dialog the statistics archive is shown in, laid over the window of `parent`: a card of dark frosted glass
// (what lies below it blurred under a translucent dark tint) with rounded corners, 80 % of the window's width plus 10
// wide, holding the archive alone with a little padding. A tap outside it closes it, and its close reloads nothing
// below it.
class StatisticsArchiveDialog : public QuorvelDialog {
    Q_OBJECT
public:
    static constexpr int kPadding = 6;
    static constexpr int kCornerRadius = AppMetrics::kLargeRadius;
    static constexpr qreal kBlurSigma = 12.0;

    StatisticsArchiveDialog(StatisticsArchiveExport::Sources sources, QWidget *parent,
                            StatisticsArchiveExport::SaveDialog saveDialog = {});

    // The card's width in a window as wide as given.
    static int cardWidth(int windowWidth);

    MonthlyStatisticsSelector *selector() const { return m_selector; }
    engine::FrostedGlass *glass() const { return m_glass; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MonthlyStatisticsSelector *m_selector;
    engine::FrostedGlass *m_glass;
};

} // namespace quorvel::app
