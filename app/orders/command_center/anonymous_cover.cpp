#include "app/orders/command_center/anonymous_cover.h"

#include "app/orders/command_center/anonymous_blur_layer.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"

#include <QPropertyAnimation>
#include <QToolButton>

namespace quorvel::app {

AnonymousCover::AnonymousCover(bool roundedBlur, QWidget *host)
    : QObject(host), m_host(host), m_blur(new AnonymousBlurLayer(roundedBlur, host)), m_eye(new QToolButton(host))
{
    m_blur->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_blur->setOpacity(0);
    m_blur->hide();
    m_eye->setObjectName(QStringLiteral("anonymousToggle"));
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setIconSize(QSize(kEyeSize, kEyeSize));
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    showMode(false, false);
}

void AnonymousCover::showMode(bool anonymous, bool animate)
{
    m_anonymous = anonymous;
    m_eye->setIcon(QIcon(AppIcons::pixmap(anonymous ? AppIcon::VisibilityOff : AppIcon::Visibility,
                                          AppColors::mutedTextOnDark(), kEyeSize, m_host->devicePixelRatioF())));
    if (anonymous)
        m_blur->show();
    // A fade under way gives way to this one (stopping it deletes it).
    for (QPropertyAnimation *running :
         m_blur->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        running->stop();
    auto *fade = new QPropertyAnimation(m_blur, "opacity", m_blur);
    fade->setDuration(animate ? kFadeMs : 0);
    fade->setEndValue(anonymous ? 1.0 : 0.0);
    if (!anonymous)
        connect(fade, &QPropertyAnimation::finished, m_blur, [this] {
            if (!m_anonymous)
                m_blur->hide();
        });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_blur->raise();
    m_eye->raise();
}

void AnonymousCover::place(const QRect &area, int top)
{
    m_blur->setGeometry(area);
    m_eye->setGeometry(m_host->width() - kEyeSize - 10, top, kEyeSize + 4, kEyeSize + 4);
    m_blur->raise();
    m_eye->raise();
}

} // namespace quorvel::app
