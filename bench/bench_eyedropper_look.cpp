// What the live eyedropper pays for one look at the screen, which it takes at most once a frame while the pointer
// moves: where the pointer is and the one pixel under it, both asked of the X server (X11PickInput::pointer and
// pixelAt, two round trips on the pick's own connection).
//
// It needs an X server:
//     scripts/x11-session build/bench/bench_eyedropper_look
// Anchors in the same run: the rawest question the server answers (GetInputFocus, one round trip on a connection of
// its own), a frame of a 60 Hz screen (16,667 us, the budget of a look), and the whole-screen picture the eyedropper
// took when a pick began before it read the live screen (QScreen::grabWindow of the primary screen).
#include "bench/load_average.h"
#include "host/os/x11_pick_input.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quorvel;

namespace {

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

void BM_LiveLook(benchmark::State &state)
{
    if (!hasDisplay()) {
        state.SkipWithError("no X server");
        return;
    }
    host::X11PickInput input(qgetenv("DISPLAY"));
    if (!input.open()) {
        state.SkipWithError("the pick's input could not be taken");
        return;
    }
    for (auto _ : state) {
        const std::optional<QPoint> pointer = input.pointer();
        benchmark::DoNotOptimize(input.pixelAt(pointer.value_or(QPoint(0, 0))));
    }
}
BENCHMARK(BM_LiveLook)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Anchor: one round trip of the rawest kind, on a connection of its own.
void BM_RawRoundTrip(benchmark::State &state)
{
    if (!hasDisplay()) {
        state.SkipWithError("no X server");
        return;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        state.SkipWithError("no connection to the X server");
    } else {
        for (auto _ : state)
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}
BENCHMARK(BM_RawRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Anchor: the whole screen's picture, what a pick began with when it read from a picture.
void BM_WholeScreenPicture(benchmark::State &state)
{
    if (!hasDisplay()) {
        state.SkipWithError("no X server");
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen->grabWindow(0).toImage());
    state.counters["pixels"] = screen->geometry().width() * screen->geometry().height();
}
BENCHMARK(BM_WholeScreenPicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("load_average_at_start", bench::loadAverage());
    benchmark::AddCustomContext("frame_of_a_60_hz_screen_us", "16667");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    return 0;
}
