#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::tests {

// A home of its own for starts of the real program as child processes, as on a machine where the set-up was
// completed and the program has never run yet: HOME, XDG_* and TMPDIR inside a temporary folder, the offscreen
// platform.
class FreshHome {
public:
    FreshHome();

    bool isValid() const { return m_dir.isValid() && m_valid; }
    QProcessEnvironment environment() const { return m_environment; }
    QString runtime() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString database() const { return m_dir.path() + QStringLiteral("/home/.local/share/Quorvel/Quorvel_DB.db"); }
    QString databaseFolder() const;
    // What the children wrote to their standard error, one after another.
    QString childErrors() const { return m_dir.path() + QStringLiteral("/child-stderr.log"); }
    // The host's own log in the runtime folder.
    QString hostLog() const;

    // How many starts have reached the normal application: the start-up log's line for it, written once the
    // database is open and the application's state is built.
    int readyStarts() const;

    // Starts the program on this home; its standard error is added to childErrors().
    void start(QProcess &program) const;
    // Ends it the way the session does (SIGTERM); false when it did not end in time.
    static bool stop(QProcess &program);
    // Kills it at once (SIGKILL) and waits for it to go.
    static void kill(QProcess &program);
    // The last lines of a text file, for a failure's message.
    static QString lastLines(const QString &path, int lines = 30);

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    bool m_valid = false;
};

// The answer's lines, or SQLite's error when the file does not open as a database or the statement fails. The file is
// opened for writing, as the next start opens it, so a journal left by a killed process is rolled back first; a
// missing file is never created.
QString sqliteAnswer(const QString &path, const char *sql);
// "ok", or what SQLite found wrong with the file.
QString integrityOf(const QString &path);

} // namespace quorvel::tests
