#pragma once

#include "engine/db/write_place.h"

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace quorvel::engine {

// A failed statement or open; the message is SQLite's own text where SQLite gave one, and the code SQLite's result
// code (extended where SQLite gave one, 0 where the failure is not SQLite's).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), m_code(code)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    int code() const { return m_code; }
    // The primary result code (SQLITE_BUSY, SQLITE_FULL, ...), without the extended part.
    int primaryCode() const { return m_code & 0xff; }

    // For an open that failed after it began to write: true when the file could not be checked afterwards to be as
    // it was (a journal is left beside it that SQLite must apply, or the stored version is not the one the open
    // found), so the journal must stay with the file.
    bool journalLeft() const { return m_journalLeft; }
    void setJournalLeft(bool left) { m_journalLeft = left; }
    // For an open that failed on a full drive: the bytes its writes want to add to the file, measured on the file
    // as it was (OpenOptions::roomToFill); -1 when not known.
    qint64 roomToFill() const { return m_roomToFill; }
    void setRoomToFill(qint64 bytes) { m_roomToFill = bytes; }
    // The system's error number behind a failed read or write of the files (EROFS for a drive that turned read-only,
    // ENOSPC, EACCES, ...); 0 when none was given.
    int systemError() const { return m_systemError; }
    void setSystemError(int number) { m_systemError = number; }
    // For a statement that could not write (SQLite could not make a journal, write, or found the file read-only):
    // what the file's place showed as it failed (WritePlace); none when nothing was found or nothing was looked at.
    WriteTrouble writeTrouble() const { return m_writeTrouble; }
    void setWriteTrouble(WriteTrouble trouble) { m_writeTrouble = trouble; }

private:
    int m_code = 0;
    int m_systemError = 0;
    WriteTrouble m_writeTrouble = WriteTrouble::none;
    bool m_journalLeft = false;
    qint64 m_roomToFill = -1;
};

// A failure of the schema's upgrade at an open, which was rolled back: the file is as it was before the open, unless
// journalLeft() says that this could not be checked.
class DatabaseUpgradeError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace quorvel::engine
