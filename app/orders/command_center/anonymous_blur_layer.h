#pragma once

#include "app/ui/theme/app_metrics.h"
#include "engine/widgets/frosted_glass.h"

namespace quorvel::app {

// The frosted cover that hides the figures of a dashboard panel in anonymous mode: it fills its parent, blurs
// what lies behind it with a Gaussian of sigma 12 and darkens it with black at 20 % opacity, inside corners
// rounded by 8 logical pixels when rounded and square ones otherwise.
class AnonymousBlurLayer : public engine::FrostedGlass {
    Q_OBJECT
public:
    static constexpr qreal kBlurSigma = 12.0;
    static constexpr qreal kCornerRadius = AppMetrics::kMediumRadius;
    static constexpr qreal kShadeOpacity = 0.2;

    explicit AnonymousBlurLayer(bool rounded, QWidget *parent = nullptr);

    bool rounded() const { return m_rounded; }

private:
    bool m_rounded;
};

} // namespace quorvel::app
