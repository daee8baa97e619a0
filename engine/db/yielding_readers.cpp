#include "engine/db/yielding_readers.h"

#include "engine/db/sqlite_reader.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>

namespace quorvel::engine {

YieldingReaders::Reader::Reader(std::shared_ptr<YieldingReaders> readers, sqlite3 *handle)
    : m_readers(std::move(readers)), m_handle(handle)
{
}

YieldingReaders::Reader::~Reader()
{
    m_readers->leave(this);
}

std::unique_ptr<YieldingReaders::Reader> YieldingReaders::enrol(const std::shared_ptr<YieldingReaders> &readers,
                                                                const QSqlDatabase &connection)
{
    std::unique_ptr<Reader> reader(new Reader(readers, SqliteReader::handleOf(connection)));
    const QMutexLocker locker(&readers->m_mutex);
    readers->m_readers.push_back(reader.get());
    return reader;
}

void YieldingReaders::askToYield()
{
    // Under the lock: a reader leaves only through it, so no handle is interrupted after its reader left.
    const QMutexLocker locker(&m_mutex);
    for (Reader *reader : m_readers) {
        reader->m_asked.store(true);
        sqlite3_interrupt(reader->m_handle);
    }
}

void YieldingReaders::leave(Reader *reader)
{
    const QMutexLocker locker(&m_mutex);
    m_readers.erase(std::remove(m_readers.begin(), m_readers.end(), reader), m_readers.end());
}

} // namespace quorvel::engine
