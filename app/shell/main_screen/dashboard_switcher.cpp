#include "app/shell/main_screen/dashboard_switcher.h"

#include "app/shell/app_context.h"
#include "app/shell/page_registry.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>

namespace quorvel::app {

namespace {

// A release more than this long after the last move ends a swipe that has come to rest.
constexpr quint64 kRestMs = 100;

void setOpacity(QWidget *widget, double opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

bool DashboardSwitcher::swipeToggles(double dx, double velocity)
{
    return std::abs(dx) >= kSwipeDistance || std::abs(velocity) >= kSwipeVelocity;
}

DashboardSwitcher::DashboardSwitcher(AppContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_switch(new QVariantAnimation(this))
{
    m_switch->setStartValue(0.0);
    m_switch->setEndValue(1.0);
    m_switch->setDuration(kSwitchMs);
    connect(m_switch, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        const double slide = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
        const int w = width();
        if (m_current) {
            const int from = m_incomingFromLeft ? -w : w;
            m_current->move(qRound(from * (1.0 - slide)), 0);
            setOpacity(m_current, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
        }
        if (m_outgoing) {
            // The outgoing view leaves towards the side the incoming one came from: the statistics view to the
            // right, the command center to the left.
            const int to = m_incomingFromLeft ? -w : w;
            m_outgoing->move(qRound(to * slide), 0);
            setOpacity(m_outgoing, 1.0 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t));
        }
    });
    connect(m_switch, &QVariantAnimation::finished, this, &DashboardSwitcher::finishSwitch);
    qApp->installEventFilter(this);
}

DashboardSwitcher::~DashboardSwitcher()
{
    qApp->removeEventFilter(this);
}

bool DashboardSwitcher::isAnimating() const
{
    return m_switch->state() == QAbstractAnimation::Running;
}

void DashboardSwitcher::showView(bool statistics, int reloadCount, bool animate)
{
    if (statistics == m_statistics && reloadCount == m_reloadCount && m_current)
        return;
    const bool viewChanged = statistics != m_statistics;
    m_statistics = statistics;
    m_reloadCount = reloadCount;

    m_switch->stop();
    finishSwitch();
    const PageServices services{m_context, m_context.database()};
    QWidget *next =
        statistics
            ? PageRegistry::builtIn().createDashboard(PageRegistry::Dashboard::statistics, services,
                                                      QStringLiteral("StatisticsReload-%1").arg(reloadCount), this)
            : PageRegistry::builtIn().createDashboard(PageRegistry::Dashboard::commandCenter, services,
                                                      QStringLiteral("CommandCenterReload-%1").arg(reloadCount), this);
    next->setGeometry(rect());
    next->show();
    m_outgoing = m_current;
    m_current = next;
    if (!animate || !viewChanged || !m_outgoing) {
        finishSwitch();
        return;
    }
    // The statistics view comes in from the left, the command center from the right.
    m_incomingFromLeft = statistics;
    m_outgoing->raise();
    m_current->raise();
    m_switch->start();
}

void DashboardSwitcher::finishSwitch()
{
    if (m_outgoing) {
        m_outgoing->hide();
        m_outgoing->deleteLater();
        m_outgoing = nullptr;
    }
    if (m_current) {
        m_current->setGraphicsEffect(nullptr);
        m_current->setGeometry(rect());
    }
}

void DashboardSwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_current && !isAnimating())
        m_current->setGeometry(rect());
    if (m_outgoing)
        m_outgoing->resize(size());
}

bool DashboardSwitcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            handlePointer(event);
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardSwitcher::handlePointer(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const double x = mouse->globalPosition().x();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_swiping = false;
        m_swipeDx = 0;
        m_velocity = 0;
        m_lastX = x;
        m_lastTime = mouse->timestamp();
        return;
    case QEvent::MouseMove: {
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton) || x == m_lastX)
            return;
        const double delta = x - m_lastX;
        const quint64 elapsed = mouse->timestamp() > m_lastTime ? mouse->timestamp() - m_lastTime : 1;
        m_swipeDx += delta;
        m_velocity = delta * 1000.0 / elapsed;
        m_lastX = x;
        m_lastTime = mouse->timestamp();
        if (std::abs(m_swipeDx) >= kTouchSlop)
            m_swiping = true;
        return;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            return;
        m_pressed = false;
        const bool resting = mouse->timestamp() > m_lastTime + kRestMs;
        const bool toggles = m_swiping && swipeToggles(m_swipeDx, resting ? 0.0 : m_velocity);
        m_swiping = false;
        if (toggles)
            emit swiped();
        return;
    }
    default:
        return;
    }
}

} // namespace quorvel::app
