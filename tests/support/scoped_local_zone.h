#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace quorvel::tests {

// Makes `zone` (an IANA name such as "Europe/Warsaw") the local time zone of the test program until it goes out of
// scope, then restores the zone it found.
class ScopedLocalZone {
public:
    explicit ScopedLocalZone(const QByteArray &zone) : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedLocalZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedLocalZone(const ScopedLocalZone &) = delete;
    ScopedLocalZone &operator=(const ScopedLocalZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_old;
};

} // namespace quorvel::tests
