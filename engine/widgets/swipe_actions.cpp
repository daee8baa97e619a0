#include "engine/widgets/swipe_actions.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace quorvel::engine {

namespace {
// Set on a pane once its buttons have their look.
constexpr char kStyled[] = "swipeActionsStyled";
} // namespace

SwipeActions::SwipeActions(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    m_content->setParent(this);
    m_content->installEventFilter(this);
    m_content->show();
}

QSize SwipeActions::sizeHint() const
{
    return m_content->sizeHint();
}

QSize SwipeActions::minimumSizeHint() const
{
    return QSize(0, m_content->minimumSizeHint().height());
}

bool SwipeActions::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int SwipeActions::heightForWidth(int width) const
{
    return m_content->heightForWidth(width);
}

void SwipeActions::setStartActions(QList<Action> actions, double share)
{
    m_startActions = std::move(actions);
    m_startShare = share;
    rebuildPane(m_startPane, m_startActions);
    layoutChildren();
}

void SwipeActions::setEndActions(QList<Action> actions, double share)
{
    m_endActions = std::move(actions);
    m_endShare = share;
    rebuildPane(m_endPane, m_endActions);
    layoutChildren();
}

void SwipeActions::rebuildPane(QWidget *&pane, const QList<Action> &actions)
{
    delete pane;
    pane = nullptr;
    if (actions.isEmpty())
        return;
    pane = new QWidget(this);
    auto *row = new QHBoxLayout(pane);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(4);
    for (const Action &action : actions) {
        auto *button = new QToolButton(pane);
        button->setObjectName(action.name);
        button->setIcon(action.icon);
        button->setIconSize(QSize(22, 22));
        button->setToolTip(action.toolTip);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const std::function<void()> run = action.run;
        connect(button, &QToolButton::clicked, this, [this, run] {
            close();
            if (run)
                run();
        });
        row->addWidget(button);
    }
    pane->hide();
    pane->lower();
}

void SwipeActions::showPane(QWidget *pane, const QList<Action> &actions)
{
    if (!pane->isHidden())
        return;
    // The buttons take the actions' colours as the pane first shows: a row that is never slid open keeps no style of
    // its own for them (each style sheet holds its rules for its widget as long as it lives).
    if (!pane->property(kStyled).toBool()) {
        const QList<QToolButton *> buttons = pane->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < buttons.size() && i < actions.size(); ++i)
            buttons.at(i)->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; border: none; border-radius: 10px; }")
                    .arg(actions.at(i).background.name(QColor::HexArgb)));
        pane->setProperty(kStyled, true);
    }
    pane->show();
}

void SwipeActions::setSlidingEnabled(bool enabled)
{
    m_sliding = enabled;
    if (!enabled)
        setOffset(0);
}

int SwipeActions::startWidth() const
{
    return m_startPane ? int(std::lround(width() * m_startShare)) : 0;
}

int SwipeActions::endWidth() const
{
    return m_endPane ? int(std::lround(width() * m_endShare)) : 0;
}

void SwipeActions::setOffset(int offset)
{
    m_offset = m_sliding ? std::clamp(offset, -endWidth(), startWidth()) : 0;
    layoutChildren();
}

void SwipeActions::openStart()
{
    if (m_sliding && m_startPane)
        animateTo(startWidth());
}

void SwipeActions::openEnd()
{
    if (m_sliding && m_endPane)
        animateTo(-endWidth());
}

void SwipeActions::close()
{
    animateTo(0);
}

void SwipeActions::animateTo(int offset)
{
    if (m_snap)
        m_snap->stop();
    if (offset == m_offset)
        return;
    auto *snap = new QPropertyAnimation(this, "offset", this);
    snap->setDuration(kSnapMs);
    snap->setEasingCurve(QEasingCurve::OutCubic);
    snap->setStartValue(m_offset);
    snap->setEndValue(offset);
    if (offset != 0)
        connect(snap, &QPropertyAnimation::finished, this, &SwipeActions::opened);
    m_snap = snap;
    snap->start(QAbstractAnimation::DeleteWhenStopped);
}

void SwipeActions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setOffset(m_offset);
}

void SwipeActions::layoutChildren()
{
    m_content->setGeometry(m_offset, 0, width(), height());
    if (m_startPane) {
        m_startPane->setGeometry(0, 0, startWidth(), height());
        if (m_offset > 0)
            showPane(m_startPane, m_startActions);
        else
            m_startPane->hide();
    }
    if (m_endPane) {
        m_endPane->setGeometry(width() - endWidth(), 0, endWidth(), height());
        if (m_offset < 0)
            showPane(m_endPane, m_endActions);
        else
            m_endPane->hide();
    }
}

bool SwipeActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The row is as tall as its content wants to be, also when that changes.
        updateGeometry();
        break;
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_dragging = false;
        m_pressAt = press->globalPosition().toPoint();
        m_offsetAtPress = m_offset;
        return true; // the content takes the drag that may follow
    }
    case QEvent::MouseMove: {
        if (!m_pressed || !m_sliding)
            break;
        const int dx = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().x() - m_pressAt.x();
        if (!m_dragging && std::abs(dx) < kDragThreshold)
            break;
        m_dragging = true;
        setOffset(m_offsetAtPress + dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (!dragged) {
            // A tap on an open row closes it and does nothing else.
            if (m_offset != 0) {
                close();
                return true;
            }
            break;
        }
        if (m_offset > 0 && m_offset > startWidth() / 2)
            animateTo(startWidth());
        else if (m_offset < 0 && -m_offset > endWidth() / 2)
            animateTo(-endWidth());
        else
            animateTo(0);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel::engine
