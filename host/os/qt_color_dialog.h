#pragma once

#include "host/os/color_dialog.h"

namespace quorvel::host {

// QColorDialog, opened window-modal and awaited without a nested event loop. Its custom colours belong to the
// process, so a colour kept in one call is offered in the next.
class QtColorDialog : public ColorDialog {
public:
    QCoro::Task<std::optional<QColor>> pickColor(QWidget *owner) override;
};

} // namespace quorvel::host
