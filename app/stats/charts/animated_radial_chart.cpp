#include "app/stats/charts/animated_radial_chart.h"
#include "app/stats/charts/unit_animation.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace quorvel::app {

namespace {

constexpr double kThresholds[] = {25.0, 50.0, 75.0, 100.0};
constexpr qreal kAchievementPeriod = 0.4;
constexpr double kDarkLightness = 0.7;

} // namespace

AnimatedRadialChart::AnimatedRadialChart(double value, QColor progressColor, QColor darkColor, bool badges,
                                         QWidget *parent)
    : QWidget(parent), m_value(value), m_progressColor(progressColor), m_darkColor(darkColor), m_badges(badges),
      m_fillAnimation(unitAnimation(this, kFillMs, QEasingCurve::OutCubic)),
      m_achievementAnimation(unitAnimation(this, kAchievementMs,
                                           [] {
                                               QEasingCurve curve(QEasingCurve::OutElastic);
                                               curve.setAmplitude(1.0);
                                               curve.setPeriod(kAchievementPeriod);
                                               return curve;
                                           }())),
      m_achievementHold(new QTimer(this)), m_scheduled(currentPainter())
{
    setFixedSize(kGaugeSize + 2 * kOverflow, kGaugeSize + 2 * kOverflow);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &fill) {
        m_fill = fill.toDouble();
        repaintIfChanged();
    });
    connect(m_achievementAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &achievement) {
        m_achievement = achievement.toDouble();
        repaintIfChanged();
    });
    m_achievementHold->setSingleShot(true);
    m_achievementHold->setInterval(kAchievementHoldMs);
    connect(m_achievementAnimation, &QVariantAnimation::finished, m_achievementHold, qOverload<>(&QTimer::start));
    connect(m_achievementHold, &QTimer::timeout, this, [this] {
        m_showingAchievement = false;
        repaintIfChanged();
    });
    restartFill();
}

void AnimatedRadialChart::setValue(double value)
{
    if (value == m_value)
        return;
    const double old = m_value;
    m_value = value;
    if (m_badges && shouldTriggerAchievement(old, value)) {
        m_showingAchievement = true;
        m_achievementHold->stop();
        m_achievementAnimation->stop();
        m_achievement = 0.0;
        m_achievementAnimation->start();
    }
    restartFill();
}

void AnimatedRadialChart::setBadges(bool badges)
{
    if (badges == m_badges)
        return;
    m_badges = badges;
    if (!badges)
        stopAchievement();
    repaintIfChanged();
}

void AnimatedRadialChart::setColors(QColor progressColor, QColor darkColor)
{
    m_progressColor = progressColor;
    m_darkColor = darkColor;
    repaintIfChanged();
}

RadialChartPainter AnimatedRadialChart::currentPainter() const
{
    return RadialChartPainter(m_value, m_progressColor, m_darkColor, m_fill, m_showingAchievement ? m_achievement : 0.0,
                              m_badges);
}

bool AnimatedRadialChart::shouldTriggerAchievement(double oldValue, double newValue)
{
    return std::any_of(std::begin(kThresholds), std::end(kThresholds),
                       [&](double threshold) { return oldValue < threshold && threshold <= newValue; });
}

QColor AnimatedRadialChart::darkColorFor(const QColor &progressColor)
{
    const QColor hsl = progressColor.toHsl();
    const float hue = std::max(hsl.hslHueF(), 0.0f);
    const float lightness = std::clamp(hsl.lightnessF() * float(kDarkLightness), 0.0f, 1.0f);
    return QColor::fromHslF(hue, hsl.hslSaturationF(), lightness, hsl.alphaF()).toRgb();
}

void AnimatedRadialChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(gaugeRect().topLeft());
    m_scheduled = currentPainter();
    m_scheduled.paint(painter, QSizeF(gaugeRect().size()));
}

void AnimatedRadialChart::restartFill()
{
    m_fillAnimation->stop();
    m_fill = 0.0;
    m_fillAnimation->start();
    repaintIfChanged();
}

void AnimatedRadialChart::stopAchievement()
{
    m_showingAchievement = false;
    m_achievementHold->stop();
    m_achievementAnimation->stop();
    m_achievement = 0.0;
}

void AnimatedRadialChart::repaintIfChanged()
{
    const RadialChartPainter next = currentPainter();
    if (!next.shouldRepaint(m_scheduled))
        return;
    m_scheduled = next;
    update();
}

} // namespace quorvel::app
