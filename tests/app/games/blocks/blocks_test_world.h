#pragma once

#include "app/games/blocks/blocks_game.h"

#include <QColor>

namespace quorvel::app::test {

inline Tetromino pieceAt(TetrominoType type, int rotation, int column, int row)
{
    Tetromino piece = Tetromino::make(type);
    piece.rotation = rotation;
    piece.column = column;
    piece.row = row;
    return piece;
}

// Fills rows first..last of the well with `color`, except the column `gap`.
inline void fillRows(BlocksGame &game, int first, int last, int gap, const QColor &color)
{
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < BlocksGame::kColumns; ++column)
            if (column != gap)
                game.setCell(row, column, color);
}

} // namespace quorvel::app::test
