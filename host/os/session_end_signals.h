#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel::host {

// The system asking the process to end: SIGTERM (the session ends, a service manager stops it), SIGHUP (its
// terminal went) and SIGINT (Ctrl+C). The signals are taken from the handler to the event loop through a socket
// pair, so the program can end the way its own Exit does, with the running work written first. One per process.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject *parent = nullptr);
    ~SessionEndSignals() override;

    // Whether the handlers are in place; false when the socket pair could not be made (the signals then keep their
    // default action).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    // Emitted once per signal received, on the event loop.
    void endRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quorvel::host
