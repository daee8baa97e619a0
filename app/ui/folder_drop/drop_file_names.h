#pragma once

#include "app/ui/folder_drop/file_conflict_answer.h"

#include <QString>

#include <optional>

namespace quorvel::app {

// The names that files dropped into a folder are written under. Every name these give is one plain file name, so the
// file it names lies directly in the folder it is written to.
class DropFileNames {
public:
    static inline const QString kDefaultPrefix = QStringLiteral("copy_");

    // The name itself when no file of that name is in the folder; otherwise base + " (n)" + extension for the first
    // n from 1 that is free. The extension is the part from the last dot (none for a name whose only dot is its
    // first character); a name without a base gives "file". Only files count: a folder of the same name is no
    // obstacle.
    static QString uniqueFileName(const QString &folder, const QString &name);

    // The prefix typed in the conflict dialog put before the name: trimmed, without separators ("/", "\"), drive
    // colons, control and format characters (UnicodeText::withoutControls) or "..", and "copy_" when nothing is left
    // of it.
    static QString prefixedName(const QString &prefix, const QString &name);

    // The name a dropped item is saved under, by every drop target: the last part of its path (after the last "/" or
    // "\"), without control and format characters (line breaks, terminal escapes, direction marks:
    // UnicodeText::withoutControls), bytes that are not UTF-8 (NativePath) shown as U+FFFD; "dropped_file_" and the
    // time in milliseconds when that leaves no usable name (nothing, "." or "..").
    static QString droppedFileName(const QString &path, qint64 nowMs);

    // Where the dropped file goes after the user's answer: the folder joined with the name (replace), with the
    // unique form of the prefixed name (prefix), or none (cancel, or a name that would not lie directly in the
    // folder).
    static std::optional<QString> conflictTarget(const QString &folder, const QString &name,
                                                 const FileConflictAnswer &answer);

    // Whether `path` names an entry directly inside `folder` (compared as written, cleaned).
    static bool isDirectChild(const QString &path, const QString &folder);
};

} // namespace quorvel::app
