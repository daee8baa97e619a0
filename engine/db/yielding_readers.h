#pragma once

#include <QMutex>
#include <QSqlDatabase>

#include <atomic>
#include <memory>
#include <vector>

struct sqlite3;

namespace quorvel::engine {

// The readers of a database file that read on connections of their own beside the database's one connection (the
// deep check of the file), and that give way to the database's writes.
//
// The file keeps SQLite's rollback journal. A reader on another connection holds a SHARED lock while it reads: the
// database's own reads go on beside it, but a commit (or a write whose changes no longer fit in memory) needs the
// EXCLUSIVE lock and waits until every reader lets go, and a wait that outlasts the connection's busy timeout would
// fail the write. So the database's connection calls askToYield() each time it waits for a lock (its busy handler):
// every reader enrolled is told, and the statement it is running is interrupted (sqlite3_interrupt, which SQLite
// heeds between rows and between the pages of a check as well), so its lock goes within moments, long before the
// write's wait runs out. The writer holds SQLite's PENDING lock while it waits, so no reader takes a new SHARED lock
// before the write is done. A reader asked to yield takes what it read since it enrolled for cut short, and reads
// again later.
class YieldingReaders {
public:
    // One connection enrolled while it reads. It leaves when destroyed, which must be before its connection closes.
    class Reader {
    public:
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        // Whether a write waited for this reader since it enrolled: what it read since may be cut short.
        bool askedToYield() const { return m_asked.load(); }

    private:
        friend class YieldingReaders;
        Reader(std::shared_ptr<YieldingReaders> readers, sqlite3 *handle);

        std::shared_ptr<YieldingReaders> m_readers;
        sqlite3 *m_handle;
        std::atomic<bool> m_asked{false};
    };

    // Enrols an open SQLite connection; throws a DatabaseError for a connection that is not one. Any thread.
    static std::unique_ptr<Reader> enrol(const std::shared_ptr<YieldingReaders> &readers,
                                         const QSqlDatabase &connection);
    // Tells every reader enrolled to let go, and interrupts what it is running. Any thread.
    void askToYield();

private:
    void leave(Reader *reader);

    QMutex m_mutex;
    std::vector<Reader *> m_readers;
};

} // namespace quorvel::engine
