#include "app/shell/main_screen/main_screen.h"

#include "app/shell/app_context.h"
#include "app/shell/floating_buttons/button_list_dialog.h"
#include "app/time/chip_list.h"
#include "app/ui/sheet/bottom_sheet.h"

namespace quorvel::app {

MainScreen::MainScreen(AppContext &context, QWidget *parent) : MainScreen(context, defaultHooks(context), parent) {}

MainScreen::MainScreen(AppContext &context, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_context(context), m_hooks(std::move(hooks))
{
    restart();
}

MainScreen::Hooks MainScreen::defaultHooks(AppContext &context)
{
    Hooks hooks;
    hooks.persistActiveSession = [&context] { return context.chips().persistActiveSession(); };
    hooks.hasTimeToSave = [&context] { return context.chips().hasTimeToSave(); };
    hooks.showButtonListDialog = [](QWidget *parent) { showButtonListDialog(parent); };
    return hooks;
}

void MainScreen::restart()
{
    if (m_state) {
        // An open page closes with its own close handling before its screen goes.
        if (BottomSheet *open = BottomSheet::openOn(m_state))
            open->dismissNow();
        m_state->hide();
        m_state->deleteLater();
    }
    m_state = new MainScreenState(
        m_context, m_hooks, [this] { restart(); }, this);
    m_state->setGeometry(rect());
    m_state->show();
}

void MainScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_state)
        m_state->setGeometry(rect());
}

} // namespace quorvel::app
