#include "host/os/memory_file_dialogs.h"

namespace quorvel::host {

namespace {

QCoro::Task<std::optional<QString>> answer(std::optional<QString> choice)
{
    co_return choice;
}

} // namespace

std::optional<QString> MemoryFileDialogs::next()
{
    ++m_opened;
    return m_choices.isEmpty() ? std::nullopt : m_choices.takeFirst();
}

QCoro::Task<std::optional<QString>> MemoryFileDialogs::pickFolder(QWidget *)
{
    return answer(next());
}

QCoro::Task<std::optional<QString>> MemoryFileDialogs::pickFile(QWidget *, QStringList nameFilters)
{
    m_lastNameFilters = nameFilters;
    return answer(next());
}

} // namespace quorvel::host
