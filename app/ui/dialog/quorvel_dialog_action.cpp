#include "app/ui/dialog/quorvel_dialog_action.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr int kMinimumHeight = 44;
constexpr int kMinimumWidth = 64;
constexpr QMargins kFilledPadding(16, 12, 16, 12);
constexpr QMargins kTextPadding(12, 10, 12, 10);
constexpr int kFontSize = 14;
constexpr qreal kTextOpacity = 0.9;
// Hover and press: the text colour over the button at 10 %.
constexpr qreal kOverlayOpacity = 0.1;
constexpr qreal kDisabledFillOpacity = 0.12;
constexpr qreal kDisabledTextOpacity = 0.38;

QColor white(qreal opacity)
{
    return QColor(255, 255, 255, qRound(opacity * 255));
}
} // namespace

QuorvelDialogAction::QuorvelDialogAction(const QString &label, std::function<void()> onPressed,
                                         std::optional<QColor> color, bool filled, QWidget *parent)
    : QAbstractButton(parent), m_onPressed(std::move(onPressed)), m_color(color), m_filled(filled)
{
    setText(label);
    setFont(AppFonts::dmSans(kFontSize, filled ? QFont::Bold : QFont::DemiBold));
    setEnabled(bool(m_onPressed));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
}

QColor QuorvelDialogAction::fillColor() const
{
    if (!m_filled)
        return Qt::transparent;
    if (!isEnabled())
        return white(kDisabledFillOpacity);
    return m_color.value_or(AppColors::primary());
}

QColor QuorvelDialogAction::textColor() const
{
    if (!isEnabled())
        return white(kDisabledTextOpacity);
    if (m_filled)
        return white(kTextOpacity);
    return m_color.value_or(white(kTextOpacity));
}

QMargins QuorvelDialogAction::padding() const
{
    return m_filled ? kFilledPadding : kTextPadding;
}

QSize QuorvelDialogAction::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins pad = padding();
    return {qMax(kMinimumWidth, pad.left() + qCeil(metrics.horizontalAdvance(text())) + pad.right()),
            qMax(kMinimumHeight, pad.top() + qCeil(metrics.height()) + pad.bottom())};
}

QSize QuorvelDialogAction::minimumSizeHint() const
{
    return sizeHint();
}

void QuorvelDialogAction::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = rect();
    const qreal radius = body.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(body, radius, radius);
    painter.fillPath(shape, fillColor());
    if (isEnabled() && (isDown() || underMouse())) {
        QColor overlay = textColor();
        overlay.setAlphaF(kOverlayOpacity);
        painter.fillPath(shape, overlay);
    }
    painter.setPen(textColor());
    painter.setFont(font());
    const QRectF textArea = QRectF(rect()).marginsRemoved(padding());
    const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textArea.width() + 0.5);
    painter.drawText(textArea, Qt::AlignCenter, shown);
}

} // namespace quorvel::app
