#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace quorvel::host {

// The desktop's dialogs for choosing a folder or a file, modal to their owner. Each answers when the
// dialog closes: the chosen path, or nothing when cancelled or failed. Both open at the user's home folder.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual QCoro::Task<std::optional<QString>> pickFolder(QWidget *owner) = 0;
    // nameFilters as "Label (*.a *.b)"; the first is selected.
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *owner, QStringList nameFilters) = 0;
};

} // namespace quorvel::host
