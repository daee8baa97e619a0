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
#include "bench/program_watch.h"

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quorvel::bench;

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

} // namespace

int main(int argc, char **argv)
{
    std::vector<LogMark> logs;
    std::map<std::string, double> numbers{{"timeout-ms", 30000}};
    const int first = readWatchArguments(argc, argv, logs, numbers);
    const double timeoutMs = numbers["timeout-ms"];
    if (first < 0) {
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

    const WatchClock::time_point start = WatchClock::now();
    const pid_t pid = startQuietly(argv, first);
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
        lookAtLogs(logs, start);
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        usleep(500);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("mapped %.1f\n", mapped);
    std::printf("visible %.1f\n", visible);
    printLogMarks(logs);
    return 0;
}
