#pragma once

#include "host/os/display_info.h"

namespace quorvel::host {

// The screens as Qt sees them. Physical pixels are Qt's device-independent pixels times the
// screen's device pixel ratio; the DPI is the screen's logical DPI times that ratio.
class QtDisplayInfo : public DisplayInfo {
public:
    QList<QRect> workAreas() const override;
    QRect primaryWorkArea() const override;
    unsigned dpiAt(const QPoint &point) const override;
    unsigned dpiOf(const QWidget &window) const override;
    QPoint cursorPosition() const override;
    std::optional<QRect> windowRect(const QWidget &window) const override;
    void setWindowRect(QWidget &window, const QRect &rect) const override;
};

} // namespace quorvel::host
