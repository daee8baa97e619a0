#include "app/settings/advanced_stats/advanced_stats_rows.h"

#include "app/core/detached_task.h"
#include "app/core/while_alive.h"
#include "app/l10n/s.h"
#include "app/settings/settings_rows.h"
#include "app/stats/advanced/tracked_apps_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kAddRowIndent = 16;
} // namespace

AdvancedStatsRows::AdvancedStatsRows(AdvancedStatsSettings::Services services, engine::BinaryMessenger &messenger,
                                     QWidget *parent)
    : QWidget(parent), m_settings(new AdvancedStatsSettings(std::move(services), this)), m_messenger(messenger)
{
    setObjectName(QStringLiteral("advancedStatsRows"));
    const S s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *enabledRow = nullptr;
    m_enabledBox = settings_rows::checkBox(s.advanced_stats_title(), QString(), QStringLiteral("advancedStatsEnabled"),
                                           this, &enabledRow);
    column->addWidget(enabledRow);

    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("advancedStatsDetails"));
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    m_allTime =
        settings_rows::radioButton(s.advanced_stats_menu_log_all(), QStringLiteral("advancedStatsAllTime"), m_details);
    m_ordersOnly = settings_rows::radioButton(s.advanced_stats_menu_log_orders(),
                                              QStringLiteral("advancedStatsOrdersOnly"), m_details);
    auto *mode = new QButtonGroup(m_details);
    mode->addButton(m_allTime);
    mode->addButton(m_ordersOnly);
    details->addWidget(m_allTime);
    details->addWidget(m_ordersOnly);
    m_addApps =
        settings_rows::clickableRow(s.advanced_stats_menu_add_apps(), QString(), QStringLiteral("advancedStatsAddApps"),
                                    m_details, nullptr, settings_rows::addIcon(m_details));
    auto *indented = new QHBoxLayout;
    indented->setContentsMargins(kAddRowIndent, 0, 0, 0);
    indented->addWidget(m_addApps);
    details->addLayout(indented);
    column->addWidget(m_details);

    connect(m_enabledBox, &QCheckBox::toggled, m_settings, &AdvancedStatsSettings::setEnabled);
    connect(m_allTime, &QRadioButton::clicked, m_settings, [this] { m_settings->setLogsAllTime(true); });
    connect(m_ordersOnly, &QRadioButton::clicked, m_settings, [this] { m_settings->setLogsAllTime(false); });
    connect(m_addApps, &QPushButton::clicked, this, [this] { showTrackedAppsDialog(); });
    connect(m_settings, &AdvancedStatsSettings::changed, this, &AdvancedStatsRows::refresh);

    m_settings->load();
    refresh();
}

TrackedAppsDialog *AdvancedStatsRows::showTrackedAppsDialog()
{
    TrackedAppsDialog::Page page;
    page.entries = whileAlive(m_settings, [settings = m_settings] { return settings->trackedApps(); });
    page.change = whileAlive(m_settings, [settings = m_settings](QStringList entries) {
        settings->setTrackedApps(entries);
        return finishedTask();
    });
    return TrackedAppsDialog::showFor(this, std::move(page), m_messenger);
}

void AdvancedStatsRows::refresh()
{
    const QSignalBlocker blockEnabled(m_enabledBox);
    const QSignalBlocker blockAllTime(m_allTime);
    const QSignalBlocker blockOrdersOnly(m_ordersOnly);
    m_enabledBox->setChecked(m_settings->isEnabled());
    m_allTime->setChecked(m_settings->logsAllTime());
    m_ordersOnly->setChecked(!m_settings->logsAllTime());
    m_details->setVisible(m_settings->isEnabled());
}

} // namespace quorvel::app
