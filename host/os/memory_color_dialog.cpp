#include "host/os/memory_color_dialog.h"

namespace quorvel::host {

namespace {

QCoro::Task<std::optional<QColor>> answer(std::optional<QColor> choice)
{
    co_return choice;
}

} // namespace

QCoro::Task<std::optional<QColor>> MemoryColorDialog::pickColor(QWidget *owner)
{
    ++m_opened;
    m_lastOwner = owner;
    return answer(m_choices.isEmpty() ? std::nullopt : m_choices.takeFirst());
}

} // namespace quorvel::host
