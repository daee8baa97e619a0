#include "app/tools/color_sampler/color_history_entry.h"

#include "app/l10n/s.h"
#include "app/tools/color_sampler/color_sampler_rules.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kTextGap = 8;
constexpr int kRingGap = 2; // between the circle and its ring
} // namespace

ColorHistoryEntry::ColorHistoryEntry(QRgb color, bool current, QWidget *parent)
    : QWidget(parent), m_color(color), m_current(current)
{
    setObjectName(QStringLiteral("colorHistoryEntry"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    const int ringRoom = kRingGap + kRingWidth;
    row->setContentsMargins(ringRoom + kCircleSize + kTextGap, 4, 0, 4);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_hex = textLabel(color_sampler_rules::hexText(color), this, AppFonts::dmSans(12, QFont::Bold),
                      AppColors::textOnDark());
    m_hex->setObjectName(QStringLiteral("historyHex"));
    m_rgb = textLabel(S::current().color_sampler_tool_history_rgb(color_sampler_rules::rgbText(color)), this,
                      AppFonts::dmSans(10), AppColors::mutedTextOnDark());
    m_rgb->setObjectName(QStringLiteral("historyRgb"));
    lines->addWidget(m_hex, 0, Qt::AlignLeft);
    lines->addWidget(m_rgb, 0, Qt::AlignLeft);
    row->addLayout(lines, 1);
    setMinimumHeight(kCircleSize + 2 * ringRoom);
}

void ColorHistoryEntry::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

QRectF ColorHistoryEntry::circleRect() const
{
    const qreal ringRoom = kRingGap + kRingWidth;
    return QRectF(ringRoom, (height() - kCircleSize) / 2.0, kCircleSize, kCircleSize);
}

void ColorHistoryEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    painter.setPen(QPen(AppColors::menuBorder(), 1));
    painter.setBrush(QColor::fromRgba(m_color));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_current) {
        const qreal inset = -(kRingGap + kRingWidth / 2.0);
        painter.setPen(QPen(AppColors::primaryMarkOn(AppColors::screenBackground()), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
}

void ColorHistoryEntry::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void ColorHistoryEntry::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !rect().contains(at))
        return QWidget::mouseReleaseEvent(event);
    // The innermost target takes the click: a text line, else the entry.
    const QWidget *target = childAt(at);
    if (target == m_hex)
        emit hexCopyRequested(m_color);
    else if (target == m_rgb)
        emit rgbCopyRequested(m_color);
    else
        emit chosen(m_color);
}

} // namespace quorvel::app
