#pragma once

// What the tools that start a program and watch it on the X server share (bench/window_watch, bench/panel_ping): the
// look for lines in the logs the program writes, the reading of their arguments, the program started with its output
// discarded, and the clock.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <glob.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::bench {

using WatchClock = std::chrono::steady_clock;

inline double millisecondsSince(WatchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(WatchClock::now() - start).count();
}

inline xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// A viewable window of the process anywhere under the root (a window manager nests them in frames), or none.
inline xcb_window_t findVisibleWindow(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid)
{
    std::vector<xcb_window_t> level{root};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> trees;
        for (xcb_window_t window : level)
            trees.push_back(xcb_query_tree(connection, window));
        std::vector<xcb_window_t> next;
        for (xcb_query_tree_cookie_t cookie : trees) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, cookie, nullptr);
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree);
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree));
            free(tree);
        }
        std::vector<xcb_get_property_cookie_t> pids;
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        for (xcb_window_t window : next) {
            pids.push_back(xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
            attributes.push_back(xcb_get_window_attributes(connection, window));
        }
        xcb_window_t found = XCB_WINDOW_NONE;
        for (size_t i = 0; i < next.size(); ++i) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(connection, pids[i], nullptr);
            xcb_get_window_attributes_reply_t *state =
                xcb_get_window_attributes_reply(connection, attributes[i], nullptr);
            if (property && state && xcb_get_property_value_length(property) == 4 &&
                *static_cast<const uint32_t *>(xcb_get_property_value(property)) == static_cast<uint32_t>(pid) &&
                state->map_state == XCB_MAP_STATE_VIEWABLE)
                found = next[i];
            free(property);
            free(state);
        }
        if (found != XCB_WINDOW_NONE)
            return found;
        level = std::move(next);
    }
    return XCB_WINDOW_NONE;
}

// A line the program's log is to say: NAME, the log's GLOB and the TEXT, and when it was first seen (NaN until then).
struct LogMark {
    std::string name;
    std::string glob;
    std::string text;
    double at = NAN;
};

// Whether the first file matching the pattern that holds the text is there.
inline bool logSays(const std::string &pattern, const std::string &text)
{
    glob_t matches{};
    bool found = false;
    if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
        for (size_t i = 0; i < matches.gl_pathc && !found; ++i) {
            std::ifstream file(matches.gl_pathv[i]);
            std::stringstream content;
            content << file.rdbuf();
            found = content.str().find(text) != std::string::npos;
        }
    }
    globfree(&matches);
    return found;
}

// Notes the time of each log line that has come since the last look.
inline void lookAtLogs(std::vector<LogMark> &logs, WatchClock::time_point start)
{
    for (LogMark &log : logs) {
        if (std::isnan(log.at) && logSays(log.glob, log.text))
            log.at = millisecondsSince(start);
    }
}

// The arguments `[--log NAME GLOB TEXT]... [--NAME NUMBER]... -- program [arguments]`: the log lines, the numbers
// of the options named in `numbers` (which hold their defaults), and the index of the program's name in argv, or
// -1 when none is given.
inline int readWatchArguments(int argc, char **argv, std::vector<LogMark> &logs, std::map<std::string, double> &numbers)
{
    int first = 1;
    for (; first < argc; ++first) {
        const std::string argument = argv[first];
        if (argument == "--" || first + 1 >= argc) {
            ++first;
            break;
        }
        if (argument == "--log" && first + 3 < argc) {
            logs.push_back({argv[first + 1], argv[first + 2], argv[first + 3]});
            first += 3;
        } else if (argument.rfind("--", 0) == 0 && numbers.count(argument.substr(2)))
            numbers[argument.substr(2)] = std::stod(argv[++first]);
    }
    return first < argc ? first : -1;
}

// Starts the program of argv[first...] with its output discarded, which would mix with the figures.
inline pid_t startQuietly(char **argv, int first)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    return pid;
}

inline void printLogMarks(const std::vector<LogMark> &logs)
{
    for (const LogMark &log : logs)
        std::printf("%s %.1f\n", log.name.c_str(), log.at);
}

} // namespace quorvel::bench
