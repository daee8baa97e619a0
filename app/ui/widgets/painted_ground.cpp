#include "app/ui/widgets/painted_ground.h"

#include <QVariant>
#include <QWidget>

namespace quorvel::app {

namespace {
constexpr char kDeclaredGround[] = "quorvelPaintedGround";

std::optional<QColor> groundOf(const QWidget *widget)
{
    const QVariant declared = widget->property(kDeclaredGround);
    if (declared.isValid())
        return declared.value<QColor>();
    if (!widget->autoFillBackground() && !widget->testAttribute(Qt::WA_StyledBackground))
        return std::nullopt;
    const QColor ground = widget->palette().color(widget->backgroundRole());
    return ground.alpha() == 255 ? std::optional(ground) : std::nullopt;
}
} // namespace

void PaintedGround::declare(QWidget *widget, const QColor &ground)
{
    QColor opaque = ground;
    opaque.setAlpha(255);
    widget->setProperty(kDeclaredGround, opaque);
}

std::optional<QColor> PaintedGround::below(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const std::optional<QColor> ground = groundOf(w))
            return ground;
    }
    return std::nullopt;
}

} // namespace quorvel::app
