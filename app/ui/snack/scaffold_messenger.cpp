#include "app/ui/snack/scaffold_messenger.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

namespace quorvel::app {

namespace {
using namespace std::chrono_literals;

constexpr auto kGlobalSnackbarDuration = 3000ms;

QPointer<ScaffoldMessenger> &rootMessenger()
{
    static QPointer<ScaffoldMessenger> messenger;
    return messenger;
}

QEasingCurve fastOutSlowIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
    return curve;
}
} // namespace

ScaffoldMessenger::ScaffoldMessenger(QWidget *host) : QObject(host), m_host(host)
{
    if (host)
        host->installEventFilter(this);
}

ScaffoldMessenger::~ScaffoldMessenger()
{
    delete m_current.data();
}

ScaffoldMessenger *ScaffoldMessenger::root()
{
    return rootMessenger();
}

void ScaffoldMessenger::installAsRoot()
{
    rootMessenger() = this;
}

void ScaffoldMessenger::showSnackBar(const QString &message, const QColor &background,
                                     std::chrono::milliseconds duration)
{
    m_waiting.enqueue({message, background, duration});
    if (!m_current)
        showNext();
}

void ScaffoldMessenger::showNext()
{
    if (!m_host || m_waiting.isEmpty())
        return;
    const SnackBar next = m_waiting.dequeue();
    auto *bar = new PlainLabel(m_host);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setWordWrap(true);
    bar->setText(next.message);
    // Its own style sheet, so the root's style sheet cannot restyle it.
    bar->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; font-size: %3px; "
                                      "padding: 14px 16px; }")
                           .arg(AppColors::css(next.background), AppColors::css(AppColors::textOnDark()))
                           .arg(AppFonts::kBodyPixels));
    m_current = bar;
    m_shown = 0;
    place();
    bar->show();
    bar->raise();

    auto *course = new QSequentialAnimationGroup(bar);
    const auto slide = [this, course](qreal from, qreal to) {
        auto *animation = new QVariantAnimation(course);
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->setDuration(int(kTransition.count()));
        animation->setEasingCurve(fastOutSlowIn());
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_shown = value.toReal();
            place();
        });
        course->addAnimation(animation);
    };
    slide(0, 1);
    course->addPause(int(next.duration.count()));
    slide(1, 0);
    connect(course, &QAbstractAnimation::finished, this, [this, bar] {
        bar->hide();
        bar->deleteLater();
        m_current = nullptr;
        showNext();
    });
    m_course = course;
    course->start();
}

void ScaffoldMessenger::place()
{
    if (!m_host || !m_current)
        return;
    const int width = m_host->width();
    const int height = m_current->heightForWidth(width);
    m_current->setGeometry(0, m_host->height() - qRound(height * m_shown), width, height);
}

bool ScaffoldMessenger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void showGlobalSnackbar(const QString &message)
{
    if (ScaffoldMessenger *messenger = ScaffoldMessenger::root())
        messenger->showSnackBar(message, AppColors::snackbarError(), kGlobalSnackbarDuration);
}

} // namespace quorvel::app
