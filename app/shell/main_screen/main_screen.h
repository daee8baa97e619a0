#pragma once

#include "app/shell/main_screen/main_screen_state.h"

#include <QPointer>
#include <QWidget>

namespace quorvel::app {

class AppContext;

// The home page of the normal application. It holds one MainScreenState; clicking the logo starts
// the screen afresh (a new state that reads its preferences again; the old one and its timers go).
class MainScreen : public QWidget {
    Q_OBJECT
public:
    using Hooks = MainScreenState::Hooks;

    explicit MainScreen(AppContext &context, QWidget *parent = nullptr);
    MainScreen(AppContext &context, Hooks hooks, QWidget *parent = nullptr);

    // What the running program calls: the stopwatch's session operations and the buttons dialog.
    static Hooks defaultHooks(AppContext &context);

    MainScreenState *state() const { return m_state; }
    void restart();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    AppContext &m_context;
    Hooks m_hooks;
    QPointer<MainScreenState> m_state;
};

} // namespace quorvel::app
