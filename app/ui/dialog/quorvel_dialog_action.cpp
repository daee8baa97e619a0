#include "app/ui/dialog/quorvel_dialog_action.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr int kMinimumHeight = 44;
constexpr int kMinimumButtonWidth = 64;
constexpr QMargins kFilledPadding(16, 12, 16, 12);
constexpr QMargins kTextPadding(12, 10, 12, 10);
constexpr int kFontSize = AppFonts::kBodyPixels;
// Hover and press: a tone over the button at 10 %.
constexpr qreal kOverlayOpacity = 0.1;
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
        return AppColors::dialogDisabledFill();
    return m_color.value_or(AppColors::primary());
}

QColor QuorvelDialogAction::textColor() const
{
    if (!isEnabled())
        return AppColors::dialogDisabledText();
    // On a filled button the text reads on its fill (a light primary colour takes near-black). A text button in the
    // primary colour reads on the dialog's card, also under the hover and press overlay of its own colour; one in a
    // colour of its own keeps it.
    if (m_filled)
        return AppColors::readableOn(AppColors::dialogText(), fillColor());
    const QColor color = m_color.value_or(AppColors::dialogText());
    if (!m_color || m_color->rgb() != AppColors::primary().rgb())
        return color;
    QColor overlay = color;
    overlay.setAlphaF(kOverlayOpacity);
    return AppColors::readableOn(color, AppColors::over(overlay, AppColors::dialogBackground()));
}

QMargins QuorvelDialogAction::padding() const
{
    return m_filled ? kFilledPadding : kTextPadding;
}

QSize QuorvelDialogAction::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins pad = padding();
    return {qMax(kMinimumButtonWidth, pad.left() + qCeil(metrics.horizontalAdvance(text())) + pad.right()),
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
        // A text button takes its text's colour; a filled one moves away from its text, so the text reads as well.
        QColor overlay = textColor();
        if (m_filled)
            overlay = overlay == AppColors::textOnLight() ? QColor(Qt::white) : QColor(Qt::black);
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
