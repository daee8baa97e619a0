#include "app/statements/pdf/statement_previews.h"

#include "app/core/disk_work.h"
#include "app/statements/pdf/statement_preview_worker.h"

#include <QSet>
#include <QtConcurrentRun>

#include <chrono>

namespace quorvel::app {

namespace {

constexpr qsizetype kBatchSize = 10;
constexpr int kPreviewWidth = 380;
constexpr int kJpegQuality = 80;
// A picture on a drive that stops answering becomes a missing preview instead of holding up the statement.
constexpr std::chrono::seconds kWorkerLimit{30};

int g_workersStarted = 0;

QImage decodedJpeg(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "JPEG");
    return image;
}

} // namespace

QHash<QString, QByteArray> &StatementPreviews::cache()
{
    static QHash<QString, QByteArray> shrunk;
    return shrunk;
}

void StatementPreviews::clear()
{
    cache().clear();
}

qsizetype StatementPreviews::cachedCount()
{
    return cache().size();
}

int StatementPreviews::workersStarted()
{
    return g_workersStarted;
}

QCoro::Task<QHash<QString, QImage>> StatementPreviews::prepare(QList<StatementRow> rows,
                                                               std::function<void(double)> onProgress)
{
    QStringList paths;
    QSet<QString> seen;
    for (const StatementRow &row : rows) {
        if (!row.previewPath.isEmpty() && !seen.contains(row.previewPath)) {
            seen.insert(row.previewPath);
            paths.append(row.previewPath);
        }
    }
    QHash<QString, QImage> pictures;
    if (paths.isEmpty()) {
        onProgress(1.0);
        co_return pictures;
    }

    const qsizetype batches = (paths.size() + kBatchSize - 1) / kBatchSize;
    for (qsizetype batch = 0; batch < batches; ++batch) {
        const QStringList batchPaths = paths.mid(batch * kBatchSize, kBatchSize);
        QList<std::pair<QString, QFuture<ImageProcessingResult>>> running;
        for (const QString &path : batchPaths) {
            if (const auto cached = cache().constFind(path); cached != cache().cend()) {
                pictures.insert(path, decodedJpeg(*cached));
                continue;
            }
            ++g_workersStarted;
            const ImageProcessingTask task{path, kPreviewWidth, kJpegQuality};
            running.append({path, QtConcurrent::run(diskWorkPool(), &StatementPreviewWorker::process, task)});
        }
        for (auto &[path, work] : running) {
            const std::optional<ImageProcessingResult> result = co_await awaitWithin(work, kWorkerLimit);
            if (!result || result->error || !result->jpeg)
                continue;
            QImage picture = decodedJpeg(*result->jpeg);
            if (picture.isNull())
                continue;
            cache().insert(path, *result->jpeg);
            pictures.insert(path, std::move(picture));
        }
        onProgress(double(batch + 1) / double(batches));
    }
    co_return pictures;
}

} // namespace quorvel::app
