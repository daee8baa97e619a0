#pragma once

#include "host/os/color_dialog.h"

#include <QRgb>

#include <array>

namespace quorvel::host {

// QColorDialog, opened window-modal and awaited without a nested event loop. The custom colours are this object's:
// black at first, offered and taken back at every call, so a colour kept in one call is offered in the next, and
// never written anywhere, so the next run starts from black again.
class QtColorDialog : public ColorDialog {
public:
    static constexpr int kCustomColors = 16;

    QtColorDialog();

    QCoro::Task<std::optional<QColor>> pickColor(QWidget *owner) override;

private:
    std::array<QRgb, kCustomColors> m_customColors;
};

} // namespace quorvel::host
