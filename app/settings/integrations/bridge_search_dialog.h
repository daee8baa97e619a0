#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quorvel::engine {
class OneShotTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class LinearProgressBar;
class SearchIcon;

// "Adobe Bridge": looks for an installed Bridge in three shown steps (0.8 s, 0.6 s and 0.4 s) and then the folders,
// and offers the one found ("Use Bridge" or "Cancel") or, when none is, to pick one by hand ("Select manually") or to
// go on without ("Skip"). It cannot be closed while it searches, nor by a click beside it.
class BridgeSearchDialog : public QuorvelDialog {
    Q_OBJECT
public:
    struct Hooks {
        // The installed Bridge, or none.
        std::function<std::optional<QString>()> locate;
        // A file from the user, or none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>()> pickFile;
        // A plain red notice at the bottom of the window.
        std::function<void(const QString &)> showError;
        // The timers of the shown steps; null: the program's.
        engine::TimerSource *timers = nullptr;
    };

    // Opens over the context's window and starts the search; deletes itself when closed.
    static BridgeSearchDialog *showFor(QWidget *context, Hooks hooks, std::function<void(QString)> onFound,
                                       std::function<void()> onSkip);
    ~BridgeSearchDialog() override;

    bool isSearching() const { return m_searching; }
    std::optional<QString> foundPath() const { return m_foundPath; }
    // The step's text while searching, empty after.
    QString currentSearchStatus() const;
    // Found or not after the search, empty while searching.
    QString resultStatus() const;
    QPushButton *leftButton() const { return m_left; }
    QPushButton *rightButton() const { return m_right; }

    QCoro::Task<> selectBridgeManually();

private:
    BridgeSearchDialog(QWidget *context, Hooks hooks, std::function<void(QString)> onFound,
                       std::function<void()> onSkip);
    void startBridgeSearch();
    void nextStep();
    void finishSearch();
    void refresh();

    Hooks m_hooks;
    std::function<void(QString)> m_onFound;
    std::function<void()> m_onSkip;
    std::unique_ptr<engine::OneShotTimer> m_step;
    bool m_searching = true;
    int m_searchStep = 0;
    std::optional<QString> m_foundPath;

    SearchIcon *m_icon;
    QLabel *m_status;
    QLabel *m_detail;
    QLabel *m_fileName;
    QLabel *m_hint;
    LinearProgressBar *m_progress;
    QWidget *m_buttons;
    QPushButton *m_left;
    QPushButton *m_right;
};

} // namespace quorvel::app
