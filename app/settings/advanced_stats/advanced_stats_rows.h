#pragma once

#include "app/settings/advanced_stats/advanced_stats_settings.h"
#include "engine/channels/binary_messenger.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace quorvel::app {

class TrackedAppsDialog;

// The app-usage sampling rows of the settings page's Integrations card: the check box "Advanced statistics" and,
// while it is on, the mode ("Log all time" / "Log orders only") and the row "Add apps to statistics", which opens the
// tracked-applications dialog over the window. The texts are those of the advanced statistics screen, in the
// interface's language when the rows are made. It reads the preferences when made, and every choice is stored at
// once.
class AdvancedStatsRows : public QWidget {
    Q_OBJECT
public:
    // `messenger` reaches the host's list of running applications and their icons.
    explicit AdvancedStatsRows(AdvancedStatsSettings::Services services,
                               engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                               QWidget *parent = nullptr);

    AdvancedStatsSettings &settings() const { return *m_settings; }
    QCheckBox *enabledBox() const { return m_enabledBox; }
    QRadioButton *allTimeButton() const { return m_allTime; }
    QRadioButton *ordersOnlyButton() const { return m_ordersOnly; }
    QPushButton *addAppsRow() const { return m_addApps; }
    // The mode and the dialog's row, shown while the sampling is on.
    QWidget *details() const { return m_details; }

    // What the row "Add apps to statistics" does.
    TrackedAppsDialog *showTrackedAppsDialog();

private:
    void refresh();

    AdvancedStatsSettings *m_settings;
    engine::BinaryMessenger &m_messenger;
    QCheckBox *m_enabledBox;
    QWidget *m_details;
    QRadioButton *m_allTime;
    QRadioButton *m_ordersOnly;
    QPushButton *m_addApps;
};

} // namespace quorvel::app
