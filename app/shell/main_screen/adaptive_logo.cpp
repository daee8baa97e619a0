#include "app/shell/main_screen/adaptive_logo.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace quorvel::app {

namespace {
const QString kLogoPath = QStringLiteral(":/assets/images/logo.svg");
} // namespace

AdaptiveLogo::AdaptiveLogo(ThemeNotifier &theme, int width, int height, QWidget *parent)
    : QWidget(parent), m_theme(&theme), m_size(width, height), m_renderer(new QSvgRenderer(kLogoPath, this))
{
    setFixedSize(m_size);
    connect(&theme, &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
}

QColor AdaptiveLogo::shiftLightness(const QColor &color, qreal amount)
{
    const QColor hsl = color.toHsl();
    const float lightness = std::clamp(hsl.lightnessF() + float(amount), 0.0f, 1.0f);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
}

QGradientStops AdaptiveLogo::gradientStops(const QColor &primary)
{
    return {{0.0, shiftLightness(primary, kLightnessShift)},
            {0.5, primary},
            {1.0, shiftLightness(primary, -kLightnessShift)}};
}

void AdaptiveLogo::paintEvent(QPaintEvent *)
{
    // The logo stands on the header's ground: the primary colour's tone that stands out there.
    const QColor primary = AppColors::readableVariant(m_theme ? m_theme->primaryColor() : AppColors::primary(),
                                                      AppColors::screenGradientTop(), AppColors::kMarkContrast);
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture(primary, devicePixelRatioF()));
}

QImage AdaptiveLogo::picture(const QColor &primary, qreal devicePixelRatio) const
{
    QImage image(size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF drawn = QSizeF(m_renderer->defaultSize());
    drawn.scale(bounds.size(), Qt::KeepAspectRatio);
    m_renderer->render(&painter, QRectF(bounds.center() - QPointF(drawn.width(), drawn.height()) / 2, drawn));

    // Only the logo's shape keeps the gradient.
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setStops(gradientStops(primary));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(bounds, gradient);
    return image;
}

} // namespace quorvel::app
