#include "app/configurator/configurator_splash.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

namespace quorvel::app {

namespace {
constexpr int kLogoWidth = 220;
} // namespace

ConfiguratorSplash::ConfiguratorSplash(const QString &tagline, QWidget *parent)
    : QWidget(parent), m_tagline(tagline), m_opacity(new QGraphicsOpacityEffect(this)),
      m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setObjectName(QStringLiteral("configuratorSplash"));
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
}

void ConfiguratorSplash::setLogo(const QByteArray &svg)
{
    m_logo.load(svg);
    update();
}

void ConfiguratorSplash::fadeOut(int milliseconds)
{
    m_fade->stop();
    m_fade->setDuration(milliseconds);
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
}

qreal ConfiguratorSplash::opacity() const
{
    return m_opacity->opacity();
}

void ConfiguratorSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AppColors::configuratorBackground());
    const QFont font = AppFonts::dmSans(16);
    const int textHeight = QFontMetrics(font).height();
    QSizeF logo;
    if (m_logo.isValid())
        logo = QSizeF(m_logo.defaultSize()).scaled(QSizeF(kLogoWidth, kLogoWidth), Qt::KeepAspectRatio);
    const qreal gap = logo.isEmpty() ? 0 : 24;
    const qreal top = (height() - logo.height() - gap - textHeight) / 2.0;
    if (!logo.isEmpty())
        m_logo.render(&painter, QRectF(QPointF((width() - logo.width()) / 2.0, top), logo));
    painter.setFont(font);
    painter.setPen(AppColors::textOnDark());
    painter.drawText(QRectF(0, top + logo.height() + gap, width(), textHeight), Qt::AlignCenter, m_tagline);
}

} // namespace quorvel::app
