#pragma once

#include <QString>

namespace quorvel::app {

// The two contract templates of the Polish interface and their working copies. The copies live in the user's private
// temporary folder, so no other user can plant a file or link where one is opened from.
class ContractTemplates {
public:
    // The kinds of contract as the dialog names them.
    static inline const QString kWork = QStringLiteral("dzieło");
    static inline const QString kCooperation = QStringLiteral("stała");

    // The asset of a kind: the contract for a specific work for kWork, the cooperation contract for any other kind.
    static QString assetFor(const QString &kind);

    // The copy of the kind's template in `folder` (created with its parents when missing): written from the asset
    // the first time, through a temporary file renamed into place; a copy made before, even one the user edited, is
    // kept. Something other than a plain file of this user at that name (a link, another user's file) is replaced
    // by a fresh copy.
    // Throws std::runtime_error when there is no folder, the asset cannot be read or the copy cannot be written.
    static QString preparedCopy(const QString &kind, const QString &folder);
};

} // namespace quorvel::app
