// Starts a program and tells how long its interface does not answer: from the moment a window of it is mapped on the
// X server, it asks that window again and again whether it is alive (the window manager's ping, which a Qt program
// answers on its interface thread, between the events it handles), one question at a time, and keeps the longest
// wait for an answer.
//
//   panel_ping [--for-ms N] [--log NAME GLOB TEXT]... -- program [arguments]
//
// Prints "mapped <ms>" (from the program's start), "pings <count>", "longest_unanswered <ms>" with "longest_at <ms>"
// (when that wait began, from the program's start), the waits over 50 ms as "stall <from ms> <length ms>", and
// "NAME <ms>" for each log line asked for (the first file matching GLOB that holds TEXT), "nan" for what did not come;
// then ends the program. It watches for N ms after the window is mapped (6000 by default).
#include "bench/program_watch.h"

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace quorvel::bench;

int main(int argc, char **argv)
{
    std::vector<LogMark> logs;
    std::map<std::string, double> numbers{{"for-ms", 6000}};
    const int first = readWatchArguments(argc, argv, logs, numbers);
    const double forMs = numbers["for-ms"];
    if (first < 0) {
        std::fprintf(stderr, "usage: panel_ping [--for-ms N] [--log NAME GLOB TEXT]... -- program [arguments]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "panel_ping: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
    // The answer comes back to the root window.
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);

    const WatchClock::time_point start = WatchClock::now();
    const pid_t pid = startQuietly(argv, first);
    double mapped = NAN;
    while (std::isnan(mapped) && millisecondsSince(start) < 60000 && waitpid(pid, nullptr, WNOHANG) == 0) {
        if (findVisibleWindow(connection, root, pidAtom, pid) != XCB_WINDOW_NONE)
            mapped = millisecondsSince(start);
        else
            usleep(500);
    }
    int pings = 0;
    double longest = 0;
    double longestAt = NAN;
    std::vector<std::pair<double, double>> stalls;
    uint32_t serial = 0;
    while (!std::isnan(mapped) && millisecondsSince(start) < mapped + forMs && waitpid(pid, nullptr, WNOHANG) == 0) {
        const xcb_window_t window = findVisibleWindow(connection, root, pidAtom, pid);
        if (window == XCB_WINDOW_NONE) {
            usleep(500);
            continue;
        }
        // One question at a time; the wait runs from the first question until an answer, asked again every second in
        // case the window it went to was unmapped meanwhile.
        const double asked = millisecondsSince(start);
        bool answered = false;
        while (!answered && millisecondsSince(start) < mapped + forMs + 60000) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = ++serial;
            message.data.data32[2] = window;
            xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
            xcb_flush(connection);
            const double sent = millisecondsSince(start);
            while (!answered && millisecondsSince(start) < sent + 1000) {
                xcb_generic_event_t *event = xcb_poll_for_event(connection);
                if (!event) {
                    usleep(200);
                    continue;
                }
                if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                    const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event);
                    answered =
                        reply->window == root && reply->data.data32[0] == ping && reply->data.data32[1] == serial;
                }
                free(event);
            }
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                break;
        }
        const double wait = millisecondsSince(start) - asked;
        ++pings;
        if (wait > longest) {
            longest = wait;
            longestAt = asked;
        }
        if (wait > 50)
            stalls.emplace_back(asked, wait);
        lookAtLogs(logs, start);
        usleep(2000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("mapped %.1f\n", mapped);
    std::printf("pings %d\n", pings);
    std::printf("longest_unanswered %.1f\n", longest);
    std::printf("longest_at %.1f\n", longestAt);
    for (const auto &[from, length] : stalls)
        std::printf("stall %.1f %.1f\n", from, length);
    printLogMarks(logs);
    return 0;
}
