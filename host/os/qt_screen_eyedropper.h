#pragma once

#include "host/os/eyedropper_overlay.h"
#include "host/os/screen_eyedropper.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>

class QScreen;

namespace quorvel::host {

// The eyedropper of this desktop: every screen is grabbed when the pick starts and covered by an overlay of its
// picture (EyedropperOverlay); the overlay of the screen under the pointer holds the keyboard and the mouse. The
// colour comes from the grab, at the physical pixel under the pointer.
class QtScreenEyedropper : public ScreenEyedropper {
public:
    ~QtScreenEyedropper() override;

    bool start(Done done) override;
    bool isActive() const override { return static_cast<bool>(m_done); }
    void cancel() override;

    // The running pick's overlays, one per screen; empty when none runs.
    QList<EyedropperOverlay *> overlays() const;
    // The picture of a screen's area at its full resolution, its device pixel ratio set.
    static QImage grabScreen(QScreen *screen);

private:
    EyedropperOverlay *overlayAt(QPointF global) const;
    void follow(QPointF global);
    void pickAt(QPointF global);
    void finish(std::optional<QColor> color);

    Done m_done;
    QList<QPointer<EyedropperOverlay>> m_overlays;
};

} // namespace quorvel::host
