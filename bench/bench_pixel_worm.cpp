// One frame of Pixel Worm at its busiest: a worm of 599 cells steps once and the whole screen (title bar, score row,
// the 25 x 25 board with the glowing head and food) is painted into an image of the panel's size. The worm runs
// round a closed path of 600 cells, so it can step for ever. It should stay well under 4 ms.
#include "app/games/common/game_services.h"
#include "app/games/pixel_worm/pixel_worm_game.h"
#include "app/games/pixel_worm/snake_easter_egg.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// A closed path over columns 0 to 23: along row 0 to the right, then down and up the columns from 23 to 0.
QList<QPoint> closedPath()
{
    QList<QPoint> path;
    for (int x = 0; x < 24; ++x)
        path.append({x, 0});
    for (int x = 23; x >= 0; --x) {
        const bool down = (23 - x) % 2 == 0;
        for (int i = 0; i < 24; ++i)
            path.append({x, down ? 1 + i : 24 - i});
    }
    return path;
}

int keyTowards(QPoint from, QPoint to)
{
    if (to.x() > from.x())
        return Qt::Key_Right;
    if (to.x() < from.x())
        return Qt::Key_Left;
    return to.y() > from.y() ? Qt::Key_Down : Qt::Key_Up;
}

void BM_PixelWormFrame(benchmark::State &state)
{
    SnakeEasterEgg screen{GameServices{}};
    screen.resize(428, 700);
    screen.show();
    PixelWormGame &game = screen.game();
    const QList<QPoint> path = closedPath();
    // The worm covers every cell of the path but the one ahead of its head; the food lies off the path.
    QList<QPoint> body;
    for (int i = path.size() - 2; i >= 0; --i)
        body.append(path.at(i));
    game.setPosition(body, PixelWormGame::Direction::Left, {24, 24});
    int ahead = int(path.size()) - 1;
    QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        game.handleKey(keyTowards(game.head(), path.at(ahead)));
        if (game.step() != PixelWormGame::StepResult::Moved) {
            state.SkipWithError("the worm left its path");
            break;
        }
        ahead = (ahead + 1) % int(path.size());
        screen.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_PixelWormFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
