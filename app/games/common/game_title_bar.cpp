#include "app/games/common/game_title_bar.h"

#include "app/games/common/game_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel::app {

GameTitleBar::GameTitleBar(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

QRect GameTitleBar::backArea() const
{
    return QRect(4, (kHeight - 48) / 2, 48, 48);
}

QSize GameTitleBar::sizeHint() const
{
    return QSize(kTitleLeft + 200, kHeight);
}

void GameTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), GameColors::titleBar());
    const QRect back = backArea();
    const QRect arrow(back.center().x() - kArrowSize / 2 + 1, back.center().y() - kArrowSize / 2 + 1, kArrowSize,
                      kArrowSize);
    if (m_backPressed)
        painter.fillRect(back, QColor(255, 255, 255, 30));
    AppIcons::paint(painter, arrow, AppIcon::ArrowBack, Qt::white);
    painter.setFont(AppFonts::pixelifySans(kTitlePixels));
    painter.setPen(Qt::white);
    const QRect text(kTitleLeft, 0, width() - kTitleLeft - 16, kHeight);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, text.width()));
}

void GameTitleBar::mousePressEvent(QMouseEvent *event)
{
    m_backPressed = event->button() == Qt::LeftButton && backArea().contains(event->position().toPoint());
    update();
    event->accept();
}

void GameTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_backPressed && backArea().contains(event->position().toPoint());
    m_backPressed = false;
    update();
    event->accept();
    if (tapped)
        emit backRequested();
}

} // namespace quorvel::app
