#pragma once

#include "host/os/region_capture.h"
#include "host/os/region_selection_overlay.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>

class QScreen;

namespace quorvel::host {

// The region capture of this desktop: every monitor is grabbed at once into one frozen picture of the virtual
// desktop, and the user drags a region on a full-screen overlay of it (RegionSelectionOverlay).
class QtRegionCapture : public RegionCapture {
public:
    ~QtRegionCapture() override;

    bool start(Done done) override;
    bool isActive() const override { return static_cast<bool>(m_done); }
    void cancel() override { finish(std::nullopt); }

    // The running pick's overlay, or null.
    RegionSelectionOverlay *overlay() const { return m_overlay; }

    // The picture of the virtual desktop `area` made of the screens' grabs, each put at its place, at the largest
    // device pixel ratio among them.
    struct Desktop {
        QImage picture;
        QRect area;
    };
    static Desktop grabScreens(const QList<QScreen *> &screens);

private:
    void finish(std::optional<QImage> pixels);

    Done m_done;
    QPointer<RegionSelectionOverlay> m_overlay;
};

} // namespace quorvel::host
