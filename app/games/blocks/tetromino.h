#pragma once

#include <QColor>
#include <QList>

namespace quorvel::app {

// The seven piece kinds of Blocks, in the order a random draw counts them.
enum class TetrominoType { I, O, T, S, Z, J, L };

// Rows of 0/1 cells, from the top.
using ShapeMatrix = QList<QList<int>>;

// One falling piece. A plain value: a copy is independent, so every tentative move is tried on a copy.
struct Tetromino {
    static constexpr int kTypeCount = 7;

    TetrominoType type = TetrominoType::I;
    // The matrix of rotation state 0; the rules take the matrix of the current rotation from `shapeMatrix` instead.
    ShapeMatrix shape;
    QColor color;
    QColor shadowColor;
    // Board column and row of the matrix's top-left cell (the row grows downwards).
    int column = 4;
    int row = 0;
    // 0 to 3.
    int rotation = 0;

    // A fresh piece of `type` in state 0 at column 4, row 0.
    static Tetromino make(TetrominoType type);

    // The matrix of the piece's current rotation.
    ShapeMatrix matrix() const { return shapeMatrix(type, rotation); }

    // The matrix of `type` in state `rotation` mod its number of states (I, S and Z have two, O one, the rest four).
    static ShapeMatrix shapeMatrix(TetrominoType type, int rotation);
    static QColor colorOf(TetrominoType type);
    // The glow colour: the type's colour at 30 % opacity.
    static QColor shadowColorOf(TetrominoType type);
};

} // namespace quorvel::app
