#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class DatabaseHelper;
class DateFormatPreferences;

// The one-time import of the first-run configurator's answers at a normal start. The host keeps the answers until
// the import has written each of them where the application keeps it (the preference store, the date format, the
// settings table, the user's company row, the first client and its folder) and then tells the host to forget them.
// An import that stops early leaves them with the host, so the next start imports them again; a repeated import
// writes the same values again and adds no second client.
class BootstrapImport {
public:
    BootstrapImport(engine::BinaryMessenger &messenger, DatabaseHelper &database, engine::Preferences &preferences,
                    DateFormatPreferences &dateFormat);

    // Asks the host for the answers and imports them, one step after the other. Any failure (no host, a host error,
    // a value of the wrong type, a store that cannot be written) ends the import where it is, keeps what was written
    // and leaves the answers with the host; a first client whose folder cannot be made is added without one. Never
    // throws.
    QCoro::Task<> consumeBootstrapData();

private:
    // The import itself, throwing where it stops.
    QCoro::Task<> importAnswers();
    // Makes the client's folder when it can, then adds the client unless one of that name exists.
    QCoro::Task<> addFirstClient(QString name, QString logoPath);

    engine::BinaryMessenger &m_messenger;
    DatabaseHelper &m_database;
    engine::Preferences &m_preferences;
    DateFormatPreferences &m_dateFormat;
};

} // namespace quorvel::app
