#include "app/games/menu/game_selection_screen.h"

#include "app/games/menu/game_menu_body.h"
#include "app/games/menu/game_title_entry.h"
#include "app/ui/page/full_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

GameSelectionScreen::GameSelectionScreen(const GameServices &services, QWidget *parent)
    : GameSelectionScreen(services, gameEntries(), parent)
{
}

GameSelectionScreen::GameSelectionScreen(const GameServices &services, QList<GameEntry> entries, QWidget *parent)
    : GameScreen(QString::fromUtf8("Quorvel Games \U0001F3AE"), services.buttons, parent), m_services(services),
      m_entries(std::move(entries))
{
    setBackground(Qt::transparent);
    // Only the back arrow closes the menu.
    setClosesOnEscape(false);
    auto *body = new GameMenuBody;
    auto *scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QWidget;
    auto *titles = new QVBoxLayout(column);
    titles->setContentsMargins(kInsetLeft, kInsetTop, kInsetRight, kInsetBottom);
    titles->setSpacing(kTitleSpacing);
    for (int i = 0; i < m_entries.size(); ++i) {
        auto *title = new GameTitleEntry(m_entries.at(i).title, column);
        connect(title, &GameTitleEntry::tapped, this, [this, i] { openGame(i); });
        titles->addWidget(title);
        m_titles.append(title);
    }
    titles->addStretch(1);
    scroll->setWidget(column);
    // The scroll area makes its content paint a ground of its own: the picture has to show through.
    column->setAutoFillBackground(false);
    auto *fill = new QVBoxLayout(body);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
    setBody(body);
}

GameScreen *GameSelectionScreen::openGame(int index)
{
    if (index < 0 || index >= m_entries.size() || !m_entries.at(index).create)
        return nullptr;
    GameScreen *game = m_entries.at(index).create(m_services);
    FullPage::push(this, game);
    return game;
}

} // namespace quorvel::app
