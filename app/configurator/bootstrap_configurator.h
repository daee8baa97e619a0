#pragma once

#include "app/configurator/configurator_answers.h"
#include "app/configurator/configurator_steps.h"
#include "app/platform/configurator_host.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

class ConfiguratorSplash;
class ConfiguratorTimeline;
class WindowDragOverlay;

// The one screen of the first run: eight steps, from the language to the summary, that end by handing the answers to
// the host and asking it to start the program anew. The step and the answers are saved in the host at every step
// change, so a set-up that was closed resumes where it stopped. Writes no database row and no preference; its only
// effect on disk is the catalog folder of the folder step.
class BootstrapConfigurator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSplashMs = 2000;
    static constexpr int kFadeMs = 400;
    static constexpr int kErrorMs = 4000;
    static inline const QString kTagline = QStringLiteral("Your orders become folders. Put your workflow on autopilot");
    static inline const QString kPickerFallbackError = QStringLiteral("Błąd wyboru katalogu");
    static inline const QString kSplashLogo = QStringLiteral(":/assets/images/logo_quorvel_white.svg");
    // The maker's help page, opened by the help button.
    static inline const QUrl kSupportPage = QUrl(QStringLiteral("https://quorvel.com/support"));

    struct Hooks {
        // Ends the process with exit code 0 (the close button).
        std::function<void()> closeApp;
        std::function<void(const QUrl &)> openUrl;
        std::function<QDateTime()> now;
    };

    explicit BootstrapConfigurator(engine::BinaryMessenger &messenger, Hooks hooks = {}, QWidget *parent = nullptr);
    ~BootstrapConfigurator() override;

    int step() const { return m_answers.step; }
    bool isLoading() const { return m_loading; }
    bool isSplashShown() const { return m_showSplash; }
    const ConfiguratorAnswers &answers() const { return m_answers; }
    const ConfiguratorSteps::Fields &fields() const { return m_fields; }
    // The error bar's text while it is shown, else the empty text.
    QString shownError() const;

    void nextStep();
    void previousStep();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> loadProgress();
    QCoro::Task<> saveProgress();
    QCoro::Task<> completeSetup();
    QCoro::Task<> pickDirectory();
    QCoro::Task<> pickLogo();
    QCoro::Task<> requestWindowDrag();
    void loadSplashLogo();
    void startSplashTimer();
    void showError(const QString &text);
    void closeApp();
    void redraw();
    void layoutLayers();
    void focusFirstControl();
    QWidget *buildContent();

    ConfiguratorHost m_host;
    Hooks m_hooks;
    ConfiguratorAnswers m_answers;
    ConfiguratorSteps::Fields m_fields;
    ConfiguratorSteps m_steps;
    bool m_loading = true;
    bool m_showSplash = true;

    QWidget *m_loadingRing = nullptr;
    QWidget *m_body = nullptr;
    ConfiguratorTimeline *m_timeline = nullptr;
    QScrollArea *m_content = nullptr;
    QPointer<QWidget> m_column;
    QWidget *m_support = nullptr;
    WindowDragOverlay *m_drag = nullptr;
    QWidget *m_close = nullptr;
    ConfiguratorSplash *m_splash = nullptr;
    QLabel *m_error = nullptr;
    QTimer m_errorTimer;
};

} // namespace quorvel::app
