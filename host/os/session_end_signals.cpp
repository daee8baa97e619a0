#include "host/os/session_end_signals.h"

#include "host/host_log.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvel::host {

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// The pair's writing end for the handler; -1 while nobody watches.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;

extern "C" void passSignalOn(int signalNumber)
{
    const int saved = errno;
    const int end = g_writeEnd;
    if (end >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pair already holds a request to end; the byte may go.
        [[maybe_unused]] const ssize_t written = ::write(end, &byte, 1);
    }
    errno = saved;
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject *parent) : QObject(parent)
{
    int ends[2];
    if (g_writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
        HostLog::write(QStringLiteral("[Quorvel] the session-end signals are not watched\n"));
        return;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = passSignalOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

SessionEndSignals::~SessionEndSignals()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void SessionEndSignals::readSignals()
{
    unsigned char received[16];
    const ssize_t count = ::read(g_readEnd, received, sizeof received);
    for (ssize_t i = 0; i < count; ++i) {
        HostLog::write(QStringLiteral("[Quorvel] signal %1: ending\n").arg(received[i]));
        emit endRequested(received[i]);
    }
}

} // namespace quorvel::host
