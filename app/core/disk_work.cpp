#include "app/core/disk_work.h"

#include <QThreadPool>

namespace quorvel::app {

QThreadPool *diskWorkPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(4);
        return created;
    }();
    return pool;
}

} // namespace quorvel::app
