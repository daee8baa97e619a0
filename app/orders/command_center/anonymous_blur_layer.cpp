#include "app/orders/command_center/anonymous_blur_layer.h"

#include "app/ui/theme/app_colors.h"

namespace quorvel::app {

AnonymousBlurLayer::AnonymousBlurLayer(bool rounded, QWidget *parent) : FrostedGlass(parent), m_rounded(rounded)
{
    setBlurSigma(kBlurSigma);
    QColor shade = AppColors::shade();
    shade.setAlphaF(kShadeOpacity);
    setTint(shade);
    setCornerRadius(rounded ? kCornerRadius : 0.0);
}

} // namespace quorvel::app
