#pragma once

#include <QWidget>

namespace quorvel::app {

// Page 1 of the bottom sheet: an empty page. It shows nothing, reads and writes nothing and points no drop zone;
// revisions of an order are added from the order's card on the orders page.
class AddCorrectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddCorrectionScreen(QWidget *parent = nullptr);
};

} // namespace quorvel::app
