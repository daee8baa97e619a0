#pragma once

#include <QObject>

namespace quorvel::app {

// Keeps the mouse wheel from changing a drop-down, a number field or a slider that the pointer only passes over: such
// a field takes the wheel only while it has the keyboard focus; otherwise the wheel scrolls the page it lies on, as if
// the field were not there. The wheel no longer gives such a field the keyboard either (a click or Tab does). Installed
// once on the application (install), before the fields are shown; it owns nothing.
class FocusedWheelGuard : public QObject {
    Q_OBJECT
public:
    explicit FocusedWheelGuard(QObject *parent = nullptr) : QObject(parent) {}

    // Installs a guard on the running application, once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quorvel::app
