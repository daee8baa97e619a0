#pragma once

#include "engine/platform/picture_file.h"

#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>

namespace quorvel::app {

// What a thumbnail asks of a picture file: its picture made as small as covers `box` (device pixels), keeping its
// aspect ratio and never larger than the file's own size, or, when `crop` is set, exactly the box: the covering
// picture with the middle of its longer side kept. With `fit` (and no crop) the picture is made as large as fits
// inside the box instead, still never larger than the file: for a view that may show the whole of a long strip.
struct ThumbnailRequest {
    QString path;
    QSize box;
    bool crop = false;
    bool fit = false;

    bool operator==(const ThumbnailRequest &) const = default;
};

inline size_t qHash(const ThumbnailRequest &request, size_t seed = 0)
{
    return qHashMulti(seed, request.path, request.box.width(), request.box.height(), request.crop, request.fit);
}

// A picture file decoded for a thumbnail, opened as an engine::PictureFile (a regular file of a picture's size, never a
// pipe or a device). Its size is read from the file's header first, without decoding it: a file that says it has more
// pixels than kMaxPixels is never decoded, and the rest are decoded at the size asked (formats that can, such as JPEG,
// decode at that size directly).
struct ThumbnailImage {
    // Larger pictures are never decoded; their thumbnails show the file's type instead. A decode takes time in
    // proportion to the pixels even at a reduced size (a JPEG decoded at an eighth still reads every block), and PNG,
    // GIF and BMP decode whole before they are scaled (the reader refuses those above
    // PictureFile::kAllocationLimitMiB, 128 MiB, about 33 megapixels, on its own: too large as well). 8192 × 8192 (67
    // megapixels) still takes in the photographs of full-frame cameras (up to about 61 megapixels) and a poster of A2
    // at 300 dpi (35 megapixels). bench/bench_thumbnail_decode.cpp measures decodes.
    static constexpr qint64 kMaxPixels = engine::PictureFile::kMaxPixels;

    enum class Outcome {
        picture,
        // The file is missing, cannot be read, is no regular file, is longer than PictureFile::kMaxBytes or is not a
        // picture; or its decode did not end within ThumbnailDecodeQueue::kDecodeLimit.
        unreadable,
        // The header gives more than kMaxPixels, and nothing was decoded; or the picture had to be decoded whole (its
        // format cannot be decoded at a reduced size, or it was asked at its full size) and the reader refused it as
        // past PictureFile::pastAllocationLimit.
        tooLarge,
        // The request was dropped before its decode started; nothing was read.
        dropped,
    };

    Outcome outcome = Outcome::unreadable;
    // Only with Outcome::picture.
    QImage picture;
    // The size the file's header gives; invalid when it gives none.
    QSize fullSize;

    // Reads the file's header and, when the picture is small enough, decodes it as the request asks. Blocks on the
    // disk: run it off the UI thread.
    static ThumbnailImage decode(const ThumbnailRequest &request);
};

} // namespace quorvel::app
