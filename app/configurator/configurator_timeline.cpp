#include "app/configurator/configurator_timeline.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/elided_text_tips.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace quorvel::app {

namespace {
constexpr int kWidth = 200;
constexpr int kPadding = 20;
constexpr int kCircle = 32;
constexpr int kConnector = 22;
constexpr int kTimelineLogoHeight = 24;
constexpr int kTitleLines = 2;
const QString kLogo = QStringLiteral(":/assets/images/logo_quorvel_white.svg");
} // namespace

ConfiguratorTimeline::ConfiguratorTimeline(QWidget *parent)
    : QWidget(parent), m_logo(new QSvgRenderer(kLogo, this)), m_tips(new ElidedTextTips(this))
{
    setObjectName(QStringLiteral("configuratorTimeline"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ConfiguratorTimeline::setSteps(const QList<Step> &steps, int current, const QString &subtitle)
{
    m_steps = steps;
    m_current = current;
    m_subtitle = subtitle;
    update();
}

ConfiguratorTimeline::State ConfiguratorTimeline::stateOf(int index, int current)
{
    if (index < current)
        return State::Done;
    return index == current ? State::Current : State::Ahead;
}

void ConfiguratorTimeline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_tips->clear();
    painter.fillRect(rect(), AppColors::configuratorTimeline());
    painter.fillRect(QRect(width() - 1, 0, 1, height()), AppColors::faintWhite(0.08));

    int y = 48;
    if (m_logo->isValid()) {
        const QSizeF size = QSizeF(m_logo->defaultSize())
                                .scaled(QSizeF(kWidth - 2 * kPadding, kTimelineLogoHeight), Qt::KeepAspectRatio);
        m_logo->render(&painter, QRectF(QPointF(kPadding, y), size));
    }
    y += kTimelineLogoHeight + 8;
    painter.setFont(AppFonts::dmSans(11));
    painter.setPen(AppColors::faintWhite(0.5));
    const QRect subtitle(kPadding, y, kWidth - 2 * kPadding, 32);
    painter.drawText(subtitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_subtitle);
    y += 48;

    for (int i = 0; i < m_steps.size(); ++i) {
        const State state = stateOf(i, m_current);
        const QRectF circle(kPadding, y, kCircle, kCircle);
        switch (state) {
        case State::Done:
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::configuratorDone());
            painter.drawEllipse(circle);
            AppIcons::paint(painter, circle.adjusted(7, 7, -7, -7), AppIcon::Check,
                            AppColors::configuratorBackground());
            break;
        case State::Current:
            painter.setPen(QPen(AppColors::faintWhite(0.9), 1.5));
            painter.setBrush(AppColors::faintWhite(0.08));
            painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
            AppIcons::paint(painter, circle.adjusted(8, 8, -8, -8), m_steps[i].icon, AppColors::textOnDark());
            break;
        case State::Ahead:
            painter.setPen(QPen(AppColors::faintWhite(0.2), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
            AppIcons::paint(painter, circle.adjusted(8, 8, -8, -8), m_steps[i].icon, AppColors::faintWhite(0.35));
            break;
        }
        painter.setFont(AppFonts::dmSans(13, state == State::Current ? QFont::DemiBold : QFont::Normal));
        painter.setPen(state == State::Ahead     ? AppColors::faintWhite(0.4)
                       : state == State::Current ? AppColors::textOnDark()
                                                 : AppColors::faintWhite(0.85));
        drawTitle(painter, m_steps[i].title, y);
        y += kCircle;
        if (i + 1 < m_steps.size()) {
            QColor line = state == State::Done ? AppColors::configuratorDone() : AppColors::faintWhite(0.15);
            if (state == State::Done)
                line.setAlphaF(0.5);
            painter.fillRect(QRectF(kPadding + kCircle / 2.0 - 1, y + 3, 2, kConnector - 6), line);
            y += kConnector;
        }
    }
}

void ConfiguratorTimeline::drawTitle(QPainter &painter, const QString &title, int top)
{
    // Beside the circle, on up to two lines centred on it: a title longer than that ends in "…" and shows whole as
    // the tool tip over it. Two lines stand a pixel or two over the circle's height, into the gap of the connectors.
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = kWidth - kPadding - kCircle - 16;
    const int block = metrics.lineSpacing() + metrics.height();
    const QRect area(kPadding + kCircle + 12, top + kCircle / 2 - qMax(kCircle, block) / 2, width,
                     qMax(kCircle, block));
    const QStringList lines = m_tips->fit(title, painter.font(), area, kTitleLines);
    const int height = metrics.lineSpacing() * int(lines.size() - 1) + metrics.height();
    int lineTop = top + (kCircle - height) / 2;
    for (const QString &line : lines) {
        painter.drawText(QRect(area.left(), lineTop, width, metrics.height()), Qt::AlignLeft | Qt::AlignTop, line);
        lineTop += metrics.lineSpacing();
    }
}

} // namespace quorvel::app
