#include "app/stats/dashboard/statistics_widget.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/command_center_style.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "engine/prefs/preferences.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
// The label of the deadlines list is the same in every language.
const QString kDeadlinesLabel = QStringLiteral("Deadlines");
} // namespace

StatisticsWidget::StatisticsWidget(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_context(context), m_database(database)
{
    setObjectName(QStringLiteral("StatisticsWrapper"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);

    m_listTile = new CommandCenterPane(this);
    m_listTile->setObjectName(QStringLiteral("listTile"));
    m_listTile->setFixedHeight(kListTileHeight);
    m_listTileLayout = new QVBoxLayout(m_listTile);
    m_listTileLayout->setContentsMargins(8, 6, 8, 8);
    m_listTileLayout->setSpacing(4);
    m_listLabel = new QToolButton(m_listTile);
    m_listLabel->setObjectName(QStringLiteral("listTileLabel"));
    m_listLabel->setCursor(Qt::PointingHandCursor);
    m_listLabel->setFont(AppFonts::dmSans(12));
    m_listLabel->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                                   .arg(AppColors::css(AppColors::mutedTextOnDark())));
    m_listTileLayout->addWidget(m_listLabel, 0, Qt::AlignLeft);
    column->addWidget(m_listTile);
    column->addStretch(1);
    connect(m_listLabel, &QToolButton::clicked, this, &StatisticsWidget::switchListMode);

    // The revenue curve's caption row: its caption will sit left of the archive button.
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addStretch(1);
    m_archiveButton = new QToolButton(this);
    m_archiveButton->setObjectName(QStringLiteral("archiveButton"));
    m_archiveButton->setToolTip(S::current().main_screenstatistics_archive());
    m_archiveButton->setCursor(Qt::PointingHandCursor);
    m_archiveButton->setAutoRaise(true);
    m_archiveButton->setIconSize(QSize(kArchiveIconSize, kArchiveIconSize));
    m_archiveButton->setIcon(
        QIcon(AppIcons::pixmap(AppIcon::Archive, AppColors::mutedTextOnDark(), kArchiveIconSize, devicePixelRatioF())));
    m_archiveButton->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px; }"));
    captionRow->addWidget(m_archiveButton);
    column->addLayout(captionRow);
    connect(m_archiveButton, &QToolButton::clicked, this, &StatisticsWidget::openStatisticsArchive);

    m_listMode = engine::Preferences::instance().getInt(preference_keys::kCalendarViewMode).value_or(kCalendarMode);
    showListPanel();
}

void StatisticsWidget::showListPanel()
{
    delete m_listPanel;
    if (m_listMode == kDeadlinesMode) {
        m_listLabel->setText(kDeadlinesLabel);
        m_listPanel = new DeadlinesWidget(m_context, m_database.deadlineQueries(), nullptr, nullptr, m_listTile);
    } else {
        // Modes without a panel of their own yet show the calendar.
        m_listLabel->setText(S::current().stats_calendar());
        m_listPanel = new CalendarWidget(m_context, m_database.deadlineQueries(), nullptr, nullptr, m_listTile);
    }
    m_listTileLayout->addWidget(m_listPanel, 1);
}

void StatisticsWidget::openStatisticsArchive()
{
    auto *dialog = new StatisticsArchiveDialog(StatisticsArchiveExport::sourcesOf(m_database.statistics()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void StatisticsWidget::switchListMode()
{
    m_listMode = nextListMode(m_listMode);
    showListPanel();
    engine::Preferences::instance().setInt(preference_keys::kCalendarViewMode, m_listMode);
}

} // namespace quorvel::app
