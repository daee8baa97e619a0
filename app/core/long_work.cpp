#include "app/core/long_work.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace quorvel::app {

QThreadPool *longWorkPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        // At least one core is left to the UI thread and the painting.
        created->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return created;
    }();
    return pool;
}

} // namespace quorvel::app
