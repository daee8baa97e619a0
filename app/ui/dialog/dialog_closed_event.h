#pragma once

#include <QEvent>

namespace quorvel::app {

// Posted by a dialog laid over a window to that window once the dialog has closed. The screen that owns the window
// hears every dialog close this way (it filters the window's events), so no dialog can forget to tell it; only a
// dialog that says it leaves the screen below as it was (QuorvelDialog::setTellsWindowWhenClosed) posts nothing.
class DialogClosedEvent : public QEvent {
public:
    DialogClosedEvent();
    static QEvent::Type eventType();
};

} // namespace quorvel::app
