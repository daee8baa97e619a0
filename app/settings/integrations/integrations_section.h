#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::app {

class IntegrationSettings;
class LoadingRing;

// The settings page's "Integrations" card: Adobe Bridge for opening folders, the applications that keep the timer
// counting, the advanced statistics, and launch at login once the desktop's state is known.
class IntegrationsSection : public QWidget {
    Q_OBJECT
public:
    // `advancedStats` is the advanced statistics' rows, taken over; null leaves their place empty.
    IntegrationsSection(IntegrationSettings &integrations, QWidget *advancedStats, QWidget *parent = nullptr);

    void refresh();

    QCheckBox *bridgeBox() const { return m_bridge; }
    QLabel *bridgeFileName() const { return m_bridgeFile; }
    QCheckBox *syncBox() const { return m_sync; }
    QPushButton *addAppsRow() const { return m_addApps; }
    QCheckBox *launchBox() const { return m_launch; }

    void showBridgeSearchDialog();
    void showAppsDialog();

private:
    IntegrationSettings &m_integrations;
    QCheckBox *m_bridge;
    QLabel *m_bridgeFile;
    QCheckBox *m_sync;
    QPushButton *m_addApps;
    QWidget *m_launchRow;
    QCheckBox *m_launch;
    LoadingRing *m_launchRing;
};

} // namespace quorvel::app
