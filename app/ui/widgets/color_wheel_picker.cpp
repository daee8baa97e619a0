#include "app/ui/widgets/color_wheel_picker.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_metrics.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>
#include <QtMath>

namespace quorvel::app {

namespace {

constexpr int kThumb = 22;
constexpr int kSwatch = 36;

// The colour's swatch: a rounded square in the colour.
class Swatch : public QWidget {
public:
    explicit Swatch(QWidget *parent) : QWidget(parent) { setFixedSize(kSwatch, kSwatch); }
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppMetrics::kSmallRadius,
                              AppMetrics::kSmallRadius);
        painter.fillPath(square, color);
        painter.setPen(QPen(AppColors::faintWhite(0.3), 1));
        painter.drawPath(square);
    }
};

} // namespace

HueWheel::HueWheel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hueWheel"));
    setCursor(Qt::CrossCursor);
    setMinimumSize(120, 120);
}

QRectF HueWheel::disc() const
{
    const qreal side = qMin(width(), height()) - kThumb;
    return QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side);
}

void HueWheel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QColor HueWheel::colorAt(const QPointF &point, int brightness) const
{
    const QRectF wheel = disc();
    const QPointF offset = point - wheel.center();
    const qreal radius = wheel.width() / 2.0;
    const qreal distance = qMin(1.0, qSqrt(offset.x() * offset.x() + offset.y() * offset.y()) / radius);
    // Hue 0 (red) at the right, growing counter-clockwise.
    qreal angle = qRadiansToDegrees(qAtan2(-offset.y(), offset.x()));
    if (angle < 0)
        angle += 360;
    return QColor::fromHsvF(angle >= 360 ? 0 : angle / 360.0, distance, brightness / 255.0);
}

void HueWheel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_wheel = QImage();
}

void HueWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF wheel = disc();
    const qreal ratio = devicePixelRatioF();
    if (m_wheel.isNull()) {
        // The full-brightness wheel, made once per size.
        const int side = qRound(wheel.width() * ratio);
        m_wheel = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        m_wheel.fill(Qt::transparent);
        const qreal radius = side / 2.0;
        for (int y = 0; y < side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_wheel.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const qreal dx = x + 0.5 - radius;
                const qreal dy = y + 0.5 - radius;
                const qreal distance = qSqrt(dx * dx + dy * dy) / radius;
                if (distance > 1.0)
                    continue;
                qreal angle = qRadiansToDegrees(qAtan2(-dy, dx));
                if (angle < 0)
                    angle += 360;
                line[x] = QColor::fromHsvF(angle >= 360 ? 0 : angle / 360.0, distance, 1.0).rgba();
            }
        }
        m_wheel.setDevicePixelRatio(ratio);
    }
    QPainterPath round;
    round.addEllipse(wheel);
    painter.setClipPath(round);
    painter.drawImage(wheel.topLeft(), m_wheel);
    // Darker as the brightness goes down.
    painter.fillPath(round, QColor(0, 0, 0, qRound(255 * (1.0 - m_color.valueF()))));
    painter.setClipping(false);

    const qreal hue = m_color.hsvHueF() < 0 ? 0 : m_color.hsvHueF();
    const qreal distance = m_color.hsvSaturationF() * wheel.width() / 2.0;
    const qreal angle = qDegreesToRadians(hue * 360.0);
    const QPointF thumb = wheel.center() + QPointF(qCos(angle) * distance, -qSin(angle) * distance);
    painter.setPen(QPen(AppColors::textOnDark(), 3));
    painter.setBrush(m_color);
    painter.drawEllipse(thumb, kThumb / 2.0 - 2, kThumb / 2.0 - 2);
}

void HueWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit picked(event->position());
}

void HueWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        emit picked(event->position());
}

ColorWheelPicker::ColorWheelPicker(QWidget *parent) : QWidget(parent), m_color(Qt::white)
{
    setObjectName(QStringLiteral("colorWheelPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_wheel = new HueWheel(this);
    m_wheel->setFixedSize(kWheelSize, kWheelSize);
    layout->addWidget(m_wheel, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *swatch = new Swatch(this);
    m_swatch = swatch;
    m_brightness = new QSlider(Qt::Horizontal, this);
    m_brightness->setObjectName(QStringLiteral("brightnessSlider"));
    m_brightness->setRange(0, 255);
    m_brightness->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
            "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
            "QSlider::handle:horizontal { background: %3; width: 16px; margin: -6px 0; border-radius: 8px; }")
            .arg(AppColors::css(AppColors::faintWhite(0.2)),
                 AppColors::css(AppColors::primaryMarkOn(AppColors::dialogBackground())),
                 AppColors::css(AppColors::textOnDark())));
    row->addWidget(m_swatch);
    row->addWidget(m_brightness, 1);
    layout->addLayout(row);

    connect(m_wheel, &HueWheel::picked, this,
            [this](const QPointF &point) { pick(m_wheel->colorAt(point, m_brightness->value())); });
    connect(m_brightness, &QSlider::valueChanged, this, [this](int value) {
        // Hue and saturation as last seen: black and greys have none of their own.
        const QColor color = QColor::fromHsv(m_hue, m_saturation, value);
        if (color != m_color)
            pick(color);
    });
    setColor(m_color);
}

void ColorWheelPicker::setColor(const QColor &color)
{
    m_color = color;
    if (color.value() > 0) {
        if (color.hsvHue() >= 0)
            m_hue = color.hsvHue();
        m_saturation = color.hsvSaturation();
    }
    m_wheel->setColor(color);
    static_cast<Swatch *>(m_swatch)->color = color;
    m_swatch->update();
    const QSignalBlocker blocker(m_brightness);
    m_brightness->setValue(color.value());
}

void ColorWheelPicker::pick(const QColor &color)
{
    setColor(color);
    emit colorChanged(color);
}

} // namespace quorvel::app
