#pragma once

#include "engine/channels/binary_messenger.h"

#include <QObject>

namespace quorvel::app {

// Whether the host shows the main window. The host reports each change with setVisible on the window
// visibility channel; until it says otherwise the window counts as shown.
class WindowVisibilityService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    explicit WindowVisibilityService(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                                     QObject *parent = nullptr);

    // The process's service, on the shared messenger; created on first use.
    static WindowVisibilityService &instance();

    // Installs the handler of the window visibility channel. Every call is answered with null; setVisible
    // takes its argument when it is a bool and true otherwise.
    void initialize();

    bool visible() const { return m_visible; }

signals:
    // Only on a change.
    void visibleChanged(bool visible);

private:
    void setVisible(bool visible);

    engine::BinaryMessenger &m_messenger;
    bool m_visible = true;
};

} // namespace quorvel::app
