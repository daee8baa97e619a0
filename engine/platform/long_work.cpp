#include "engine/platform/long_work.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace quorvel::engine {

QThreadPool *longWorkPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        // At least one core is left to the UI thread and the painting.
        created->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        // As Qt does for its own pool, the application waits for the work under way when it goes, so that no worker
        // runs on into the program's end (where the objects it reads are being destroyed).
        qAddPostRoutine([] { longWorkPool()->waitForDone(); });
        return created;
    }();
    return pool;
}

} // namespace quorvel::engine
