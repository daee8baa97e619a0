#include "app/games/blocks/tetromino.h"

namespace quorvel::app {

namespace {

const QList<ShapeMatrix> &statesOf(TetrominoType type)
{
    static const QList<ShapeMatrix> i{{{1, 1, 1, 1}}, {{1}, {1}, {1}, {1}}};
    static const QList<ShapeMatrix> o{{{1, 1}, {1, 1}}};
    static const QList<ShapeMatrix> t{
        {{0, 1, 0}, {1, 1, 1}}, {{1, 0}, {1, 1}, {1, 0}}, {{1, 1, 1}, {0, 1, 0}}, {{0, 1}, {1, 1}, {0, 1}}};
    static const QList<ShapeMatrix> s{{{0, 1, 1}, {1, 1, 0}}, {{1, 0}, {1, 1}, {0, 1}}};
    static const QList<ShapeMatrix> z{{{1, 1, 0}, {0, 1, 1}}, {{0, 1}, {1, 1}, {1, 0}}};
    static const QList<ShapeMatrix> j{
        {{1, 0, 0}, {1, 1, 1}}, {{1, 1}, {1, 0}, {1, 0}}, {{1, 1, 1}, {0, 0, 1}}, {{0, 1}, {0, 1}, {1, 1}}};
    static const QList<ShapeMatrix> l{
        {{0, 0, 1}, {1, 1, 1}}, {{1, 0}, {1, 0}, {1, 1}}, {{1, 1, 1}, {1, 0, 0}}, {{1, 1}, {0, 1}, {0, 1}}};
    switch (type) {
    case TetrominoType::I:
        return i;
    case TetrominoType::O:
        return o;
    case TetrominoType::T:
        return t;
    case TetrominoType::S:
        return s;
    case TetrominoType::Z:
        return z;
    case TetrominoType::J:
        return j;
    case TetrominoType::L:
        break;
    }
    return l;
}

} // namespace

Tetromino Tetromino::make(TetrominoType type)
{
    Tetromino piece;
    piece.type = type;
    piece.shape = shapeMatrix(type, 0);
    piece.color = colorOf(type);
    piece.shadowColor = shadowColorOf(type);
    return piece;
}

ShapeMatrix Tetromino::shapeMatrix(TetrominoType type, int rotation)
{
    const QList<ShapeMatrix> &states = statesOf(type);
    const int count = int(states.size());
    return states.at(((rotation % count) + count) % count);
}

QColor Tetromino::colorOf(TetrominoType type)
{
    switch (type) {
    case TetrominoType::I:
        return QColor::fromRgba(0xFF00FFFF);
    case TetrominoType::O:
        return QColor::fromRgba(0xFFFFFF00);
    case TetrominoType::T:
        return QColor::fromRgba(0xFF800080);
    case TetrominoType::S:
        return QColor::fromRgba(0xFF00FF00);
    case TetrominoType::Z:
        return QColor::fromRgba(0xFFFF0000);
    case TetrominoType::J:
        return QColor::fromRgba(0xFF0000FF);
    case TetrominoType::L:
        break;
    }
    return QColor::fromRgba(0xFFFFA500);
}

QColor Tetromino::shadowColorOf(TetrominoType type)
{
    QColor color = colorOf(type);
    color.setAlphaF(0.3f);
    return color;
}

} // namespace quorvel::app
