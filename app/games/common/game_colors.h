#pragma once

#include <QColor>

namespace quorvel::app {

// The colours every game screen shares.
class GameColors {
public:
    static QColor titleBar() { return QColor::fromRgba(0xFF2E3138); }
    static QColor screen() { return QColor::fromRgba(0xFF121314); }
    // The game-over dialog's texts: the title white, the body white at 70 %.
    static QColor dialogTitle() { return Qt::white; }
    static QColor dialogBody() { return QColor(255, 255, 255, 179); }

    // The colour at the given opacity (0 to 1).
    static QColor withAlpha(QColor color, qreal alpha)
    {
        color.setAlphaF(float(alpha));
        return color;
    }
};

} // namespace quorvel::app
