#include "app/shell/bottom_sheet_notifier.h"

namespace quorvel::app {

void BottomSheetNotifier::openBottomSheetWithIndex(int index)
{
    m_requestedIndex = index;
    markOpen();
    if (m_openCallback)
        m_openCallback();
}

void BottomSheetNotifier::markOpen()
{
    if (m_open)
        return;
    m_open = true;
    emit changed();
}

void BottomSheetNotifier::markClosed()
{
    if (!m_open)
        return;
    m_open = false;
    emit changed();
}

} // namespace quorvel::app
