#pragma once

#include "host/os/file_dialogs.h"

#include <QList>

namespace quorvel::host {

// Dialogs of tests: each pick answers the next prepared choice (nothing stands for a cancel).
class MemoryFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget *owner) override;
    QCoro::Task<std::optional<QString>> pickFile(QWidget *owner, QStringList nameFilters) override;

    void addChoice(std::optional<QString> choice) { m_choices.append(std::move(choice)); }
    const QStringList &lastNameFilters() const { return m_lastNameFilters; }
    int opened() const { return m_opened; }

private:
    std::optional<QString> next();

    QList<std::optional<QString>> m_choices;
    QStringList m_lastNameFilters;
    int m_opened = 0;
};

} // namespace quorvel::host
