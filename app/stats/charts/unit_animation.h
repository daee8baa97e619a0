#pragma once

class QEasingCurve;
class QObject;
class QVariantAnimation;

namespace quorvel::app {

// An animation of a value from 0 to 1 over `durationMs` along `curve`, owned by `parent`; not started.
QVariantAnimation *unitAnimation(QObject *parent, int durationMs, const QEasingCurve &curve);

} // namespace quorvel::app
