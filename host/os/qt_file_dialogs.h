#pragma once

#include "host/os/file_dialogs.h"

namespace quorvel::host {

// QFileDialog, opened window-modal and awaited without a nested event loop.
class QtFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget *owner) override;
    QCoro::Task<std::optional<QString>> pickFile(QWidget *owner, QStringList nameFilters) override;
};

} // namespace quorvel::host
