#pragma once

#include "engine/db/open_options.h"

#include <QObject>

#include <memory>

namespace quorvel::engine {

class SqlExecutor;

// Lives on the database's own thread and owns the connection; every job runs here, one at a time.
class DatabaseWorker : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWorker(QString path);
    ~DatabaseWorker() override;

    void open(const OpenOptions &options);
    void close();
    SqlExecutor &executor();

private:
    void runVersioning(const OpenOptions &options);

    QString m_path;
    QString m_connectionName;
    std::unique_ptr<SqlExecutor> m_executor;
};

} // namespace quorvel::engine
