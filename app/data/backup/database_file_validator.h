#pragma once

#include "app/data/db/database_schema.h"
#include "engine/db/yielding_readers.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// Whether a file holds a readable SQLite database: it starts with SQLite's header, opens, and passes a check. A
// damaged file, a file of another kind or an empty one does not pass, so none of them is ever restored, imported or
// taken for a good database. The work runs on the thread pool.
//
// The check is "PRAGMA quick_check", which reads every page. The light one, for the start (checkLightly), costs the
// same on every size of file: the header agrees with the file's length, the schema reads, and each table's first and
// last rows read (the pages from its root down to both ends). Damage elsewhere passes it: the deep check of the open
// database after the start finds it (DatabaseRestorer::isOpenDatabaseDamaged, through checkDeeply).
class DatabaseFileValidator {
public:
    enum class DeepCheck {
        passed,
        damaged,
        // The check could not finish for another reason than damage (the file does not open, a read fails).
        unfinished,
        // The database wrote meanwhile: the check let go of the file for it and is to run again.
        yielded,
    };
    // Called on the deep check's thread while the check holds the file's read lock, before it reads the pages: tests
    // hold the check there.
    using Hold = std::function<void(const engine::YieldingReaders::Reader &)>;

    // The deep check ("PRAGMA quick_check") of the file at `path`, which a database of ours has open, on a read-only
    // connection of its own on the thread pool, never the database's: the database's reads go on beside it, and its
    // writes never wait for it, since the connection is one of the database's `readers` and yields to each write
    // (engine::YieldingReaders).
    static QCoro::Task<DeepCheck> checkDeeply(QString path, std::shared_ptr<engine::YieldingReaders> readers,
                                              Hold hold = {});
    // The same, synchronously, on the calling thread.
    static DeepCheck checkDeeplyNow(const QString &path, const std::shared_ptr<engine::YieldingReaders> &readers,
                                    const Hold &hold = {});

    static QCoro::Task<bool> validate(QString path);
    // The same, synchronously, on the calling thread.
    static bool validateNow(const QString &path);

    // For a readable database, whose tables it holds (DatabaseSchema::layoutOf); absent for a file that does not
    // pass. Only reads: a file of another program is left as it was.
    static QCoro::Task<std::optional<DatabaseSchema::Layout>> layout(QString path);
    static std::optional<DatabaseSchema::Layout> layoutNow(const QString &path);

    // What a readable database holds: whose tables, and the schema version it says it is at ("PRAGMA user_version").
    struct Contents {
        DatabaseSchema::Layout layout = DatabaseSchema::Layout::foreign;
        int version = 0;
    };
    // The same as layout, with the version.
    static QCoro::Task<std::optional<Contents>> contents(QString path);
    static std::optional<Contents> contentsNow(const QString &path);

    // The start's light check of the file at `path`, on a connection open on it before anything is written into it
    // (engine::OpenOptions::admit): throws a DatabaseError saying why a file is not usable, a file that does not read
    // as a whole database or that holds another program's tables. A file without tables passes.
    static void checkLightly(const QString &path, engine::SqlExecutor &sql);

private:
    // Whether the file, whose first 100 bytes are `header` and whose length is `size`, is as long as its header says
    // (when the header's page count can be trusted, as SQLite since 3.7.0 keeps it, and no journal may still change
    // the file): a file cut short is not.
    static bool holdsEveryPage(const QString &path, const QByteArray &header, qint64 size);
    // Whether every table's first and last rows read on the open connection.
    static bool tableEndsRead(engine::SqlExecutor &sql);
    static void readTableEnds(engine::SqlExecutor &sql);
};

} // namespace quorvel::app
