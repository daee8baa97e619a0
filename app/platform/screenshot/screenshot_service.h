#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// Region captures into files, for the screens that keep them.
class ScreenshotService {
public:
    // Lets the user pick a region of the screens and writes it as a PNG file at `path`, created or replaced and
    // flushed to disk. True when a file is at the path afterwards. False when nothing was captured or anything
    // failed (the plug-in's error, no plug-in, a malformed answer, a failed write), with no message: a file
    // already at the path then keeps its content. The caller tells the user.
    static QCoro::Task<bool> takeRegionScreenshot(QString path);
};

} // namespace quorvel::app
