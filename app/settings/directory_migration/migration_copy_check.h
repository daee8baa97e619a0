#pragma once

#include "app/data/stores/directory_path_migration.h"

#include <QString>
#include <QStringList>

namespace quorvel::app {

// What the disk says about the place the user picked for the orders folder: where the copy may be, whether it is the
// folder in use, and whether it holds the folders that the stored paths will point to. Every call reads the disk and
// may hang on a drive that does not answer, so callers run it on the disk pool within a time limit.
class MigrationCopyCheck {
public:
    // How many order folders are looked for at most; of more, this many spread evenly over them.
    static constexpr qsizetype kOrderSample = 500;

    struct Place {
        // Where the copy of the orders folder may be, the likelier first: the folder named as the orders folder inside
        // the picked one (on a drive or mount point that holds the copy), then the picked folder itself.
        QStringList candidates;
        // One of them is the orders folder in use.
        bool inUse = false;
    };
    // `catalogFolder` is the orders folder in use, `picked` the folder the user chose.
    static Place locate(const QString &picked, const QString &catalogFolder);

    struct Missing {
        // The first folder not found, clients before orders; empty when all were found.
        QString first;
        int missing = 0;
        int checked = 0;
    };
    // Looks for every client folder and for the order folders (kOrderSample of them at most) where the move would
    // point them. A folder counts as missing there while it still exists where it was, or when the old orders folder
    // is gone altogether (moved away, its drive unplugged); one that is gone from the old place too has nothing to be
    // copied, and a move cannot mend it.
    static Missing missing(const FoldersToMove &folders, const QString &oldCatalogFolder);

    // Whether two paths name one folder as the file system tells them apart: written alike up to separators (letter
    // case counts, as it does on the file systems here), or both existing as one folder on the disk (through links,
    // or on a drive that ignores case).
    static bool isSameFolder(const QString &a, const QString &b);
};

} // namespace quorvel::app
