#include "app/orders/card/acceptance_status_widget.h"

#include "app/data/db/date_format_preferences.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "engine/time/clock.h"

#include <QFontMetrics>
#include <QPainter>

namespace quorvel::app {

namespace {
QFont dateFont()
{
    return AppFonts::dmSans(AcceptanceStatusWidget::kTextPixels);
}
QFont daysFont()
{
    return AppFonts::dmSans(AcceptanceStatusWidget::kTextPixels, QFont::Bold);
}
} // namespace

AcceptanceStatusWidget::AcceptanceStatusWidget(std::optional<QString> sentForApprovalAt, int acceptanceFlag,
                                               bool showCheckIcon, QWidget *parent,
                                               const DateFormatPreferences *formats)
    : QWidget(parent), m_sentForApprovalAt(std::move(sentForApprovalAt)), m_acceptanceFlag(acceptanceFlag),
      m_showCheckIcon(showCheckIcon), m_formats(formats ? *formats : DateFormatPreferences::instance())
{
    setObjectName(QStringLiteral("acceptanceStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_formats, &DateFormatPreferences::changed, this, &AcceptanceStatusWidget::restate);
}

void AcceptanceStatusWidget::setStatus(std::optional<QString> sentForApprovalAt, int acceptanceFlag)
{
    m_sentForApprovalAt = std::move(sentForApprovalAt);
    m_acceptanceFlag = acceptanceFlag;
    restate();
}

std::optional<AcceptanceStatusTexts> AcceptanceStatusWidget::texts() const
{
    return AcceptanceStatusTexts::of(m_sentForApprovalAt, m_acceptanceFlag, engine::Clock::instance().now(), m_formats);
}

QSize AcceptanceStatusWidget::sizeHint() const
{
    const std::optional<AcceptanceStatusTexts> shown = texts();
    if (!shown)
        return QSize(0, 0);
    const QFontMetrics dateMetrics(dateFont());
    const QFontMetrics daysMetrics(daysFont());
    int width = dateMetrics.horizontalAdvance(shown->date);
    if (!shown->days.isEmpty())
        width += kGap + daysMetrics.horizontalAdvance(shown->days);
    if (m_showCheckIcon)
        width += kGap + kIconSize;
    const int height = std::max({dateMetrics.height(), daysMetrics.height(), m_showCheckIcon ? kIconSize : 0});
    return QSize(width + 1, height);
}

void AcceptanceStatusWidget::restate()
{
    updateGeometry();
    update();
}

void AcceptanceStatusWidget::paintEvent(QPaintEvent *)
{
    const std::optional<AcceptanceStatusTexts> shown = texts();
    if (!shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(AppColors::acceptanceText());
    const QRectF area(rect());
    qreal x = 0;
    const auto drawText = [&](const QString &text, const QFont &font) {
        painter.setFont(font);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        painter.drawText(QRectF(x, area.top(), advance + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += advance;
    };
    drawText(shown->date, dateFont());
    if (!shown->days.isEmpty()) {
        x += kGap;
        drawText(shown->days, daysFont());
    }
    if (m_showCheckIcon) {
        x += kGap;
        const QRectF icon(x, area.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
        AppIcons::paint(painter, icon, AppIcon::CheckCircle, AppColors::acceptanceCheck());
    }
}

} // namespace quorvel::app
