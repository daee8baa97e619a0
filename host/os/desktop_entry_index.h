#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::host {

// The desktop's applications, as their desktop entry files describe them, looked up by the program each starts.
// The files are read again whenever one of the folders changes, so a program installed while we run is known at
// the next lookup, without reading every file at every lookup.
class DesktopEntryIndex {
public:
    struct Entry {
        QString name; // the entry's Name
        QString icon; // the entry's Icon: a theme icon name or a file's path; empty when it has none
    };

    // The applications folders in order of precedence: under $XDG_DATA_HOME (else ~/.local/share), then under each
    // of $XDG_DATA_DIRS (else /usr/local/share and /usr/share).
    static QStringList standardFolders();

    explicit DesktopEntryIndex(QStringList folders = standardFolders());

    // The entry that starts the program at this path (both compared with links resolved); nothing when none does.
    // Of several, a shown entry before one marked NoDisplay, one that starts the program without arguments before
    // one with, then the first by folder precedence and file name.
    std::optional<Entry> entryFor(const QString &executablePath);

    // The program a desktop entry's text starts: its TryExec, else the program of its Exec line (through an "env"
    // with its settings in front). Empty for a command line of a shell, whose program says nothing of the entry.
    static QString programOf(const QString &fileText);

private:
    struct Candidate {
        Entry entry;
        int rank = 0; // lower is better
    };

    void refreshIfChanged();
    void read();
    void readFolder(const QString &folder, QStringList &seenIds);
    void add(const QString &fileText);

    QStringList m_folders;
    QList<qint64> m_stamp; // each folder's modification time as last read; -1 for a missing folder
    bool m_read = false;
    QHash<QString, Candidate> m_byProgram; // canonical program path -> best entry
};

} // namespace quorvel::host
