// One frame of Blocks at the panel's size (428 × 650) with the well nearly full: one gravity step and the whole
// screen drawn into an image. The goal is 4 ms a frame or less. A second case draws the well alone while the drop
// pulse and the rotate wobble turn and scale every cell of the falling piece, and a third while four rows fade out.
#include "app/games/blocks/blocks_game.h"
#include "app/games/blocks/blocks_layout.h"
#include "app/games/blocks/blocks_painter.h"
#include "app/games/blocks/tetris_easter_egg.h"
#include "app/games/common/game_services.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::app;

namespace {

const QSize kPanel(428, 650);

// Every row from 3 down filled but for one hole, so none is full: 189 cells of every colour.
void fillWell(BlocksGame &game, int firstRow = 3)
{
    for (int row = firstRow; row < BlocksGame::kRows; ++row)
        for (int column = 0; column < BlocksGame::kColumns; ++column)
            if (column != (row * 3) % BlocksGame::kColumns)
                game.setCell(row, column, Tetromino::colorOf(TetrominoType((row + column) % Tetromino::kTypeCount)));
}

Tetromino fallingT()
{
    Tetromino piece = Tetromino::make(TetrominoType::T);
    piece.column = 4;
    piece.row = 0;
    return piece;
}

void BM_Frame(benchmark::State &state)
{
    TetrisEasterEgg screen{GameServices{}};
    screen.resize(kPanel);
    BlocksGame &game = screen.game();
    fillWell(game);
    QImage image(kPanel, QImage::Format_ARGB32_Premultiplied);
    screen.render(&image);
    for (auto _ : state) {
        game.setCurrentPiece(fallingT());
        game.step();
        screen.render(&image);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void BM_WellWithPulseAndWobble(benchmark::State &state)
{
    GameRandom random;
    BlocksGame game(random);
    game.startGame();
    fillWell(game);
    game.setCurrentPiece(fallingT());
    BlocksPainter painter;
    const BlocksLayout layout = BlocksLayout::forWidth(kPanel.width());
    QImage image(kPanel, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, game, BlocksMotion{0.5, 1.0, 0.5}, layout);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void BM_WellWhileRowsFade(benchmark::State &state)
{
    GameRandom random;
    BlocksGame game(random);
    game.startGame();
    fillWell(game);
    for (int row = 20; row < BlocksGame::kRows; ++row)
        game.setCell(row, (row * 3) % BlocksGame::kColumns, Tetromino::colorOf(TetrominoType::I));
    Tetromino piece = fallingT();
    game.setCurrentPiece(piece);
    game.dropPiece(); // moves down
    while (!game.isClearing())
        game.dropPiece(); // locks somewhere: the four full rows are marked
    BlocksPainter painter;
    const BlocksLayout layout = BlocksLayout::forWidth(kPanel.width());
    QImage image(kPanel, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, game, BlocksMotion{0.0, 0.5, 0.0}, layout);
    }
    state.counters["fading_rows"] = double(game.clearingRows().size());
    benchmark::DoNotOptimize(image.constBits());
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WellWithPulseAndWobble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WellWhileRowsFade)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
