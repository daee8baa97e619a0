#pragma once

#include <QColor>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace quorvel::host {

// The desktop's colour dialog, modal to its owner. It opens at white every time, with the custom colours the user
// defined earlier in this process, and answers when it closes: the chosen colour, or nothing when cancelled.
class ColorDialog {
public:
    virtual ~ColorDialog() = default;

    virtual QCoro::Task<std::optional<QColor>> pickColor(QWidget *owner) = 0;
};

} // namespace quorvel::host
