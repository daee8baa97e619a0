// Starts a program and tells, in milliseconds from its start, when a window of it is first mapped on the X server,
// when that window first shows something the program drew, and, when asked, when lines appear in log files the
// program writes. Used by bench/start_time.py in place of polling xdotool, whose own start takes longer than the
// differences being measured.
//
//   window_watch [--log NAME GLOB TEXT]... [--timeout-ms N] -- program [arguments]
//
// Prints "mapped <ms>", "visible <ms>" (mapped and painted) and "NAME <ms>" for each log asked for (the first file
// matching GLOB that holds TEXT), "nan" for what did not come in time, then ends the program.
// The program's own output is discarded.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// A viewable window of the process anywhere under the root (a window manager nests them in frames), or none.
xcb_window_t findVisibleWindow(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t pidAtom, pid_t pid)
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

// What the screen shows before the program starts, to tell the program's first frame from it.
class ScreenBefore {
public:
    ScreenBefore(xcb_connection_t *connection, const xcb_screen_t &screen)
        : m_width(screen.width_in_pixels), m_height(screen.height_in_pixels)
    {
        m_image = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root, 0, 0, m_width, m_height, ~0u),
            nullptr);
    }
    ~ScreenBefore() { free(m_image); }
    ScreenBefore(const ScreenBefore &) = delete;
    ScreenBefore &operator=(const ScreenBefore &) = delete;

    // The pixel at (x, y) of the root window, or nothing outside the screen.
    bool pixel(int x, int y, uint32_t &value) const
    {
        if (!m_image || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        std::memcpy(&value, xcb_get_image_data(m_image) + (static_cast<size_t>(y) * m_width + x) * 4, 4);
        return true;
    }

private:
    int m_width;
    int m_height;
    xcb_get_image_reply_t *m_image = nullptr;
};

// Whether the window shows a frame of the program: a few pixels near its top left corner differ from what the screen
// showed there before the program started (an unpainted window on a server without compositing shows what was there).
bool isPainted(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, const ScreenBefore &before)
{
    constexpr int kSpot = 8;
    constexpr int kSide = 4;
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, kSpot, kSpot), nullptr);
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, kSpot, kSpot, kSide, kSide, ~0u),
        nullptr);
    bool painted = false;
    if (place && image && xcb_get_image_data_length(image) >= kSide * kSide * 4) {
        const uint8_t *data = xcb_get_image_data(image);
        for (int i = 0; i < kSide * kSide && !painted; ++i) {
            uint32_t now = 0;
            uint32_t earlier = 0;
            std::memcpy(&now, data + i * 4, 4);
            if (before.pixel(place->dst_x + i % kSide, place->dst_y + i / kSide, earlier))
                painted = (now & 0xFFFFFF) != (earlier & 0xFFFFFF);
        }
    }
    free(place);
    free(image);
    return painted;
}

bool logSays(const std::string &pattern, const std::string &text)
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

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    struct LogMark {
        std::string name;
        std::string glob;
        std::string text;
        double at = NAN;
    };
    std::vector<LogMark> logs;
    double timeoutMs = 30000;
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
        } else if (argument == "--timeout-ms")
            timeoutMs = std::stod(argv[++first]);
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: window_watch [--log NAME GLOB TEXT]... [--timeout-ms N] -- program\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_watch: no X server\n");
        return 1;
    }
    const xcb_screen_t &screen = *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t root = screen.root;
    const ScreenBefore before(connection, screen);
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output would mix with the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const auto logsPending = [&logs] {
        return std::any_of(logs.begin(), logs.end(), [](const LogMark &log) { return std::isnan(log.at); });
    };
    xcb_window_t window = XCB_WINDOW_NONE;
    double mapped = NAN;
    double visible = NAN;
    while (millisecondsSince(start) < timeoutMs && (std::isnan(visible) || logsPending())) {
        const double now = millisecondsSince(start);
        if (window == XCB_WINDOW_NONE) {
            window = findVisibleWindow(connection, root, pidAtom, pid);
            if (window != XCB_WINDOW_NONE)
                mapped = now;
        }
        if (window != XCB_WINDOW_NONE && std::isnan(visible) && isPainted(connection, root, window, before))
            visible = millisecondsSince(start);
        for (LogMark &log : logs) {
            if (std::isnan(log.at) && logSays(log.glob, log.text))
                log.at = now;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        usleep(500);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("mapped %.1f\n", mapped);
    std::printf("visible %.1f\n", visible);
    for (const LogMark &log : logs)
        std::printf("%s %.1f\n", log.name.c_str(), log.at);
    return 0;
}
