#include "app/ui/widgets/readable_focus_rims.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/painted_ground.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace quorvel::app {

namespace {
// The rim as the style draws a focused line: the selection colour a quarter darker, its lightness at most 160.
QColor styleRim(const QColor &selection)
{
    QColor rim = selection.darker(125);
    if (rim.value() > 160)
        rim.setHsl(rim.hue(), rim.saturation(), 160, rim.alpha());
    return rim;
}
} // namespace

void ReadableFocusRims::install()
{
    if (!qApp || qobject_cast<ReadableFocusRims *>(QApplication::style()))
        return;
    // Without a base style of its own, the proxy takes the one the platform would have given the application.
    QApplication::setStyle(new ReadableFocusRims);
}

QColor ReadableFocusRims::rimColor(const QColor &selection, const QColor &fill, const QColor &around)
{
    const QColor seen = AppColors::over(styleRim(selection), fill);
    const QColor onFill = AppColors::readableVariant(seen, fill, AppColors::kMarkContrast);
    return AppColors::readableVariant(onFill, around, AppColors::kMarkContrast);
}

void ReadableFocusRims::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_FrameLineEdit || !frame || !(option->state & State_HasFocus)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame as it is drawn without the focus, then the rim where the style draws it.
    QStyleOptionFrame unfocused(*frame);
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);

    // Around the field: the ground below it; where none is known, its own fill (over the white pages).
    const QColor base = option->palette.color(QPalette::Base);
    const std::optional<QColor> below = widget ? PaintedGround::below(widget) : std::nullopt;
    const QColor around = below ? *below : AppColors::over(base, AppColors::sheetBackground());
    const QColor fill = AppColors::over(base, around);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(rimColor(option->palette.color(QPalette::Highlight), fill, around));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect.adjusted(0, 0, -1, -1)), 2, 2);
    painter->restore();
}

} // namespace quorvel::app
