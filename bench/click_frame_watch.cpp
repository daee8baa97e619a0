// Clicks a point of the screen (with xdotool) and tells, in milliseconds from the click, when a watched rectangle of
// the screen first changed and when it last changed before it stood still for the settle time: the first frame of
// what the click started (a sheet seen a step up from the bottom) and its end. The rectangle is read from the X server
// as often as it answers, so the times are those of frames that reached the screen.
//
//   click_frame_watch X Y RX RY RW RH [TIMEOUT_MS] [SETTLE_MS]
//
// Prints "click <ms>" (how long xdotool took to deliver it: the times below count from its end), "first <ms>" and
// "last <ms>", "nan" for a change that did not come within the timeout (5000 ms by default; settle 500 ms).
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<uint8_t> grab(xcb_connection_t *connection, xcb_window_t root, int x, int y, int width, int height)
{
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, width, height, ~0u), nullptr);
    std::vector<uint8_t> pixels;
    if (image) {
        const uint8_t *data = xcb_get_image_data(image);
        pixels.assign(data, data + xcb_get_image_data_length(image));
        free(image);
    }
    return pixels;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7) {
        std::fprintf(stderr, "usage: click_frame_watch X Y RX RY RW RH [TIMEOUT_MS] [SETTLE_MS]\n");
        return 2;
    }
    const std::string x = argv[1];
    const std::string y = argv[2];
    const int rx = std::atoi(argv[3]);
    const int ry = std::atoi(argv[4]);
    const int rw = std::atoi(argv[5]);
    const int rh = std::atoi(argv[6]);
    const double timeoutMs = argc > 7 ? std::atof(argv[7]) : 5000;
    const double settleMs = argc > 8 ? std::atof(argv[8]) : 500;

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The pointer goes there first, so that only the click itself is timed.
    std::string move = "xdotool mousemove " + x + " " + y;
    if (std::system(move.c_str()) != 0)
        return 1;
    std::vector<uint8_t> shown = grab(connection, root, rx, ry, rw, rh);

    const char *click[] = {"xdotool", "click", "1", nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char **>(click), environ) != 0)
        return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    const Clock::time_point clicked = Clock::now();

    double first = NAN;
    double last = NAN;
    while (msBetween(clicked, Clock::now()) < timeoutMs) {
        std::vector<uint8_t> now = grab(connection, root, rx, ry, rw, rh);
        const double at = msBetween(clicked, Clock::now());
        if (now != shown) {
            if (std::isnan(first))
                first = at;
            last = at;
            shown = std::move(now);
        } else if (!std::isnan(last) && at - last > settleMs) {
            break;
        }
    }
    std::printf("click %.1f\nfirst %.1f\nlast %.1f\n", msBetween(start, clicked), first, last);
    xcb_disconnect(connection);
    return 0;
}
