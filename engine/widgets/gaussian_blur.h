#pragma once

#include <QImage>

namespace quorvel::engine {

// The image blurred with a Gaussian of the given standard deviation in pixels, the same size and device pixel
// ratio, as ARGB32 premultiplied. Pixels beyond the edges repeat the edge. Three box passes approximate the
// Gaussian; a wide blur runs on a reduced copy and is scaled back, so its cost hardly grows with sigma. A sigma of
// zero or less gives the image unchanged.
QImage gaussianBlur(const QImage &image, qreal sigma);

} // namespace quorvel::engine
