#include "app/settings/integrations/integrations_section.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/integrations/bridge_search_dialog.h"
#include "app/settings/integrations/integration_settings.h"
#include "app/settings/integrations/timer_apps_dialog.h"
#include "app/settings/settings_rows.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

IntegrationsSection::IntegrationsSection(IntegrationSettings &integrations, QWidget *advancedStats, QWidget *parent)
    : QWidget(parent), m_integrations(integrations)
{
    setObjectName(QStringLiteral("integrationsSection"));
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *row = nullptr;
    m_bridge = settings_rows::checkBox(s.optionsopen_in_bridge(), s.optionsopen_in_bridgetooltip(),
                                       QStringLiteral("openInBridgeBox"), this, &row);
    layout->addWidget(row);
    // The found program's file name: one line, cut with "…" and isolated as every name (ClampedLabel).
    m_bridgeFile = new ClampedLabel(1, this);
    m_bridgeFile->setObjectName(QStringLiteral("bridgeFileName"));
    m_bridgeFile->setFont(AppFonts::dmSans(12));
    m_bridgeFile->setStyleSheet(
        AppStyleSheets::transparentText(AppColors::primaryTextOn(AppColors::settingsCardGround())) +
        QStringLiteral("margin-left: 30px;"));
    layout->addWidget(m_bridgeFile);
    layout->addWidget(settings_rows::insetDivider(this, 12));

    m_sync = settings_rows::checkBox(s.optionssync_with_apps(), s.optionssync_with_appstooltip(),
                                     QStringLiteral("syncWithAppsBox"), this, &row);
    layout->addWidget(row);
    auto *plus = new PlainLabel;
    plus->setPixmap(AppIcons::pixmap(AppIcon::AddCircle, AppColors::primaryMarkOn(AppColors::settingsCardGround()), 16,
                                     devicePixelRatioF()));
    m_addApps =
        settings_rows::clickableRow(s.optionsadd_apps(), QString(), QStringLiteral("addAppsRow"), this, nullptr, plus);
    m_addApps->setStyleSheet(m_addApps->styleSheet() + QStringLiteral("QPushButton { margin-left: 22px; }"));
    layout->addWidget(m_addApps);
    layout->addWidget(settings_rows::insetDivider(this, 12));

    if (advancedStats) {
        advancedStats->setParent(this);
        layout->addWidget(advancedStats);
    }

    m_launchRow = new QWidget(this);
    auto *launchLayout = new QVBoxLayout(m_launchRow);
    launchLayout->setContentsMargins(0, 0, 0, 0);
    launchLayout->setSpacing(0);
    launchLayout->addWidget(settings_rows::insetDivider(m_launchRow, 12));
    m_launch = settings_rows::checkBox(s.options_launch_at_startup(), s.options_launch_at_startup_tooltip(),
                                       QStringLiteral("launchAtStartupBox"), m_launchRow, &row);
    launchLayout->addWidget(row);
    m_launchRing = new LoadingRing(m_launchRow, 14);
    m_launchRing->setFixedSize(20, 20);
    launchLayout->addWidget(m_launchRing, 0, Qt::AlignLeft);
    layout->addWidget(m_launchRow);

    connect(m_bridge, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) {
            // The box shows Bridge in use once the search dialog says so.
            const QSignalBlocker blocker(m_bridge);
            m_bridge->setChecked(false);
            showBridgeSearchDialog();
        } else {
            runDetached(m_integrations.clearBridge());
        }
    });
    connect(m_sync, &QCheckBox::clicked, this, [this](bool checked) { m_integrations.setSyncWithApps(checked); });
    connect(m_addApps, &QPushButton::clicked, this, &IntegrationsSection::showAppsDialog);
    connect(m_launch, &QCheckBox::clicked, this,
            [this](bool checked) { runDetached(m_integrations.toggleStartupLaunch(checked)); });
    refresh();
}

void IntegrationsSection::refresh()
{
    const QSignalBlocker bridgeBlocker(m_bridge);
    const QSignalBlocker syncBlocker(m_sync);
    const QSignalBlocker launchBlocker(m_launch);
    m_bridge->setChecked(m_integrations.useBridge());
    const QString file = m_integrations.bridgeFileName();
    m_bridgeFile->setText(file);
    m_bridgeFile->setVisible(!file.isEmpty());
    m_sync->setChecked(m_integrations.syncWithApps());
    m_launchRow->setVisible(m_integrations.isStartupLaunchReady());
    m_launch->setChecked(m_integrations.launchAtStartup());
    m_launch->setEnabled(!m_integrations.isStartupLaunchBusy());
    m_launchRing->setVisible(m_integrations.isStartupLaunchBusy());
}

void IntegrationsSection::showBridgeSearchDialog()
{
    QPointer<IntegrationSettings> integrations(&m_integrations);
    BridgeSearchDialog::Hooks hooks;
    hooks.locate = m_integrations.bridgeLocator();
    BridgeSearchDialog::showFor(
        window(), hooks,
        [integrations](const QString &path) {
            if (integrations)
                integrations->useFoundBridge(path);
        },
        [integrations] {
            if (integrations)
                integrations->skipBridge();
        });
}

void IntegrationsSection::showAppsDialog()
{
    TimerAppsDialog::showFor(window(), m_integrations);
}

} // namespace quorvel::app
