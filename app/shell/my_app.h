#pragma once

#include "app/data/backup/database_recovery_info.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractAnimation;
class QLabel;

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::app {

class FloatingButtonsLayer;
class HidePopoverButton;
class UpdateCheckController;
class WindowDragOverlay;

// The root of the normal application: chooses the interface language, lays the window-level layers
// over the home screen (the display-scale warning strip, the drag strip, the hide handle and the
// floating buttons), pauses the interface while the host window is hidden, and after the first
// frame hides the host's splash, tells about a database that had to be restored or recreated and
// starts the update check with its twelve-hour rhythm.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Quorvel");
    static inline const QString kScaleWarning = QStringLiteral("System DPI settings above app range.");

    MyApp(QWidget *home, std::optional<DatabaseRecoveryInfo> recovery, engine::BinaryMessenger &messenger,
          QWidget *parent = nullptr);
    ~MyApp() override;

    // Sets the interface language at once (a language code such as "pl") and rebuilds the root; with a home
    // factory the main screen is built anew in the language, and the page that was open opens again.
    void setLocale(const QString &language);
    // Takes the current primary colour everywhere at once, as a change of the root's theme does on its own: the
    // root's style sheet, and (with a home factory) the main screen built anew with the page that was open, so that
    // every icon and tone made from the colour follows. Nothing happens while the colour is the one built with.
    void followPrimaryColor();
    // How the main screen is made, in the parent given (the root), when it must be built anew; without one the home
    // given stays.
    void setHomeFactory(std::function<QWidget *(QWidget *parent)> factory) { m_homeFactory = std::move(factory); }
    // The main screen built anew (or built first, for a root made without one): every page and sheet closed, the
    // dashboards loaded again. It is built inside the root, so that its widgets take the root's font and style sheet
    // as they are made instead of being styled again as a whole when it is put in.
    void restartHome(bool reopenPage = false);
    QWidget *home() const { return m_home; }
    QString locale() const { return m_locale; }
    bool showHideHandle() const { return m_showHideHandle; }
    bool isInterfacePaused() const { return m_paused; }
    bool recoveryDialogShown() const { return m_recoveryDialogShown; }
    WindowDragOverlay *dragOverlay() const { return m_dragOverlay; }
    HidePopoverButton *hideHandle() const { return m_hideHandle; }
    // Null when the root runs without its state holders (no AppContext).
    FloatingButtonsLayer *floatingButtons() const { return m_floatingButtons; }
    // The update check, its dialogs and its timer; the timer stops when the root goes.
    UpdateCheckController *updates() const { return m_updates; }

    // The recovery dialog's title and text for what the check at start did.
    struct RecoveryTexts {
        QString title;
        QString content;
    };
    static RecoveryTexts recoveryTexts(const DatabaseRecoveryInfo &info);

    // What the root sets on the whole application before anything is built in it: the default typeface, the style and
    // every application-wide event filter (each installed once). Whatever the program sets for every window goes here,
    // so that the tests, which build their screens and dialogs through it, see the same.
    static void installApplicationWide();
    // The style sheet the root sets on everything inside it, for the primary colour now.
    static QString rootStyleSheet();

    // The display scale is beyond the program's range above 288 DPI (a device pixel ratio over 3).
    static bool exceedsDisplayRange(qreal devicePixelRatio);

    // While the host reports the window hidden, animations below the root pause and pointer input is
    // ignored; both resume when it is shown again.
    void setInterfaceActive(bool active);

signals:
    void localeChanged(const QString &language);
    // Once, after the first frame is drawn and the host was asked to take its splash away.
    void firstFrameShown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void afterFirstFrame();
    void rebuild();
    void layoutLayers();
    void showRecoveryDialog();
    QCoro::Task<QVariant> answerButtonVisibility(QString method, QVariant arguments);
    QCoro::Task<> requestWindowDrag();
    QCoro::Task<> requestRestart();

    QPointer<QWidget> m_home;
    std::function<QWidget *(QWidget *parent)> m_homeFactory;
    std::optional<DatabaseRecoveryInfo> m_recovery;
    engine::BinaryMessenger &m_messenger;
    std::unique_ptr<engine::MethodChannel> m_buttonVisibility;
    QLabel *m_scaleWarning = nullptr;
    WindowDragOverlay *m_dragOverlay = nullptr;
    HidePopoverButton *m_hideHandle = nullptr;
    FloatingButtonsLayer *m_floatingButtons = nullptr;
    UpdateCheckController *m_updates = nullptr;
    QString m_locale = QStringLiteral("en");
    QRgb m_builtPrimary = 0;
    bool m_showHideHandle = true;
    bool m_recoveryDialogShown = false;
    bool m_firstFrameDone = false;
    bool m_paused = false;
    QList<QPointer<QAbstractAnimation>> m_pausedAnimations;
};

} // namespace quorvel::app
