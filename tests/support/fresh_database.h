#pragma once

#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"

#include <QDir>

namespace quorvel::tests {

// A database of its own for each test: open() makes a new folder under the temporary folder, points the
// application's DatabaseHelper at it and opens it; file() reads and writes the same file beside the data layer.
class FreshDatabase {
public:
    void open(const QString &name)
    {
        m_folder = QDir::tempPath() + QLatin1Char('/') + name + QString::number(++m_count);
        app::DatabaseHelper &helper = app::DatabaseHelper::instance();
        helper.resetForTests();
        helper.setDatabasePath(m_folder);
        await(helper.database());
    }
    QString folder() const { return m_folder; }
    SqliteFile file() const { return SqliteFile(QDir(m_folder).filePath(app::tables::kFileName)); }

private:
    QString m_folder;
    int m_count = 0;
};

} // namespace quorvel::tests
