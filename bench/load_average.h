#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvel::bench {

// The machine's load average over 1, 5 and 15 minutes, printed beside a bench's figures; "?" when it cannot be read.
inline std::string loadAverage()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace quorvel::bench
