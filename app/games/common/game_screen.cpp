#include "app/games/common/game_screen.h"

#include "app/games/common/game_colors.h"
#include "app/games/common/game_title_bar.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/page/full_page.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::app {

GameScreen::GameScreen(const QString &title, DragButtonsVisibilityNotifier *buttons, QWidget *parent)
    : QWidget(parent), m_titleBar(new GameTitleBar(title, this)), m_buttons(buttons), m_background(GameColors::screen())
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_titleBar);
    column->addStretch(1);
    connect(m_titleBar, &GameTitleBar::backRequested, this, &GameScreen::closeScreen);
    if (m_buttons)
        m_buttons->hide(this);
}

GameScreen::~GameScreen()
{
    if (m_buttons)
        m_buttons->show(this);
}

void GameScreen::setBody(QWidget *body)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        column->removeWidget(m_body);
        delete m_body;
    } else {
        delete column->takeAt(1);
    }
    m_body = body;
    body->setParent(this);
    column->addWidget(body, 1);
    body->installEventFilter(this);
    if (body->focusPolicy() == Qt::NoFocus)
        body->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(body);
}

void GameScreen::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void GameScreen::closeScreen()
{
    if (m_closing)
        return;
    m_closing = true;
    emit closed();
    FullPage::pop(this);
}

void GameScreen::paintEvent(QPaintEvent *)
{
    if (m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void GameScreen::keyPressEvent(QKeyEvent *event)
{
    // Keys are taken from the body by the filter below; what comes here is a key the body left, or one that a dialog
    // over the screen left: it stops here and does nothing.
    event->accept();
}

void GameScreen::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

bool GameScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_closesOnEscape && watched == m_body && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closeScreen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel::app
