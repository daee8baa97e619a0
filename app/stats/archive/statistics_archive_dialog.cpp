#include "app/stats/archive/statistics_archive_dialog.h"

#include "app/stats/archive/monthly_statistics_selector.h"
#include "app/ui/theme/app_colors.h"
#include "engine/widgets/frosted_glass.h"
#include "engine/widgets/opaque_ground.h"

#include <cmath>

namespace quorvel::app {

StatisticsArchiveDialog::StatisticsArchiveDialog(StatisticsArchiveExport::Sources sources, QWidget *parent,
                                                 StatisticsArchiveExport::SaveDialog saveDialog)
    : QuorvelDialog(parent), m_selector(new MonthlyStatisticsSelector(std::move(sources), std::move(saveDialog)))
{
    setObjectName(QStringLiteral("StatisticsArchiveDialog"));
    // Closing the archive reloads nothing: the panel below keeps its figures' periods and its chart.
    setTellsWindowWhenClosed(false);
    setCardShape(0, kCornerRadius);
    // The glass is the card's ground: the dialog paints no fill of its own there, so nothing sharp shows through.
    setCardColor(Qt::transparent);
    m_glass = new engine::FrostedGlass(card());
    m_glass->setObjectName(QStringLiteral("archiveGlass"));
    m_glass->setBlurSigma(kBlurSigma);
    m_glass->setTint(AppColors::translucentDialogBackground());
    m_glass->setCornerRadius(kCornerRadius);
    // The screen below stands still while the archive is open: what turns on the card (the export's ring, the
    // loading rings) repaints nothing of it.
    m_glass->setKeepsBackdrop(true);
    m_glass->lower();
    setCardWidthRule(&StatisticsArchiveDialog::cardWidth);
    setContentInsets(QMargins(kPadding, kPadding, kPadding, kPadding));
    setContent(m_selector);
    // Nor is anything of it painted under them: each paints its own ground, what the card shows behind it, and Qt
    // repaints it alone.
    for (QWidget *changing : m_selector->changingWidgets())
        engine::OpaqueGround::install(changing, card());
    m_selector->setContentHeight(MonthlyStatisticsSelector::contentHeight(height()));
}

int StatisticsArchiveDialog::cardWidth(int windowWidth)
{
    return int(std::lround(windowWidth * 0.8)) + 10;
}

void StatisticsArchiveDialog::resizeEvent(QResizeEvent *event)
{
    // Laid over its window, the dialog is as tall as the window.
    m_selector->setContentHeight(MonthlyStatisticsSelector::contentHeight(height()));
    QuorvelDialog::resizeEvent(event);
}

} // namespace quorvel::app
