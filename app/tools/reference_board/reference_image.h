#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

namespace quorvel::app {

// One picture on the reference board. Its geometry is in logical pixels of the board: the top-left corner and the
// scale, the drawn size divided by the file's pixel size (1.0 also marks a picture not yet fitted to the window).
struct ReferenceImage {
    // Names the picture for the caches of whoever draws it, for the whole run.
    quint64 id = 0;
    // The picture as kept: decoded no larger than the board can show it (see reference_board_geometry::keptBox),
    // never the file's full size when that is larger.
    QImage image;
    QString path;
    // A capture the board made: its file is deleted when the picture leaves the board. A dropped file never is.
    bool isTemporary = false;
    QPointF position;
    double scale = 1.0;
    // The file's pixel size; they never change.
    double width = 0;
    double height = 0;

    QSizeF drawnSize() const { return QSizeF(width * scale, height * scale); }
    QRectF rect() const { return QRectF(position, drawnSize()); }
};

using ReferenceImagePtr = std::shared_ptr<ReferenceImage>;

} // namespace quorvel::app
