#pragma once

#include <QtGlobal>

#include <optional>

namespace quorvel::app {

// The system's local zone, read once at the making, for reading the offsets of many instants in a row.
//
// Each reading of local time through QDateTime reads the zone again (and the C library looks at the zone's file each
// time when TZ is unset), which on thousands of values costs more than the rest of the work. Qt reads local time as
// the C library gives it; this asks the C library the same question once the zone has been read, so every offset is
// the one QDateTime gives, and a change of the system's zone is followed at the next reading. (The C library holds one
// zone for the whole program: a reading of local time elsewhere meanwhile may read a changed zone sooner.)
class LocalZone {
public:
    LocalZone();

    // The local offset from UTC at the instant, in seconds: the local wall time less the instant. Nothing outside
    // the years where Qt asks the C library the same way (1970 to 2037), or where the C library has no answer.
    std::optional<int> offsetAt(qint64 msecsSinceEpoch) const;
};

} // namespace quorvel::app
