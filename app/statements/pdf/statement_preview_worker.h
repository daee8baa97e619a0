#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel::app {

// What a background worker is asked to make of one preview picture.
struct ImageProcessingTask {
    QString path;
    int width = 380;
    int quality = 80;
};

// Its answer: exactly one of the two is set.
struct ImageProcessingResult {
    std::optional<QByteArray> jpeg;
    std::optional<QString> error;
};

// The body of a preview worker: the picture at the task's path shrunk (or enlarged) to the task's width, keeping its
// aspect ratio, as JPEG bytes. Blocks on the disk and the decoder: never call it on the UI thread.
class StatementPreviewWorker {
public:
    static ImageProcessingResult process(const ImageProcessingTask &task);
};

} // namespace quorvel::app
