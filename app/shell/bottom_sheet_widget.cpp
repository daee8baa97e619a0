#include "app/shell/bottom_sheet_widget.h"

#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/page_registry.h"
#include "app/ui/sheet/bottom_sheet.h"

#include <QDebug>

namespace quorvel::app {

BottomSheetWidget::BottomSheetWidget(AppContext &context, QWidget *scaffold, std::function<void()> onClosed)
    : m_context(&context), m_scaffold(scaffold), m_onClosed(std::move(onClosed))
{
}

QString BottomSheetWidget::dropZoneFor(int index)
{
    return index == BottomSheetNotifier::kClients ? DropZoneManager::kAddClient : DropZoneManager::kOrdersCard;
}

void BottomSheetWidget::showBottomSheet(int index) const
{
    // A page that is open goes first, with its own close handling, so that its close does not take the
    // drop zone back from the page that replaces it.
    if (BottomSheet *open = BottomSheet::openOn(m_scaffold))
        open->dismissNow();

    DropZoneManager::instance().setActive(dropZoneFor(index));
    QPointer<BottomSheetNotifier> sheets = m_context ? &m_context->bottomSheet() : nullptr;
    if (sheets)
        sheets->markOpen();
    if (!m_scaffold || !m_context) {
        qInfo("[BottomSheetWidget] The scaffold context is missing; using the fallback context.");
        if (sheets)
            sheets->markClosed();
        return;
    }

    const PageServices services{*m_context, m_context->database()};
    auto *sheet = new BottomSheet(PageRegistry::builtIn().createPage(index, services), m_scaffold, kHeightFactor);
    // A page that slides away while another has taken its place (a created order opens the orders page as the
    // form goes) closes nothing the user sees: the open flag, the dashboards and the drop zones stay the new page's.
    QObject::connect(sheet, &BottomSheet::closed, sheet, [sheets, scaffold = m_scaffold, onClosed = m_onClosed] {
        if (BottomSheet::openOn(scaffold))
            return;
        if (sheets)
            sheets->markClosed();
        if (onClosed)
            onClosed();
    });
    if (sheets)
        emit sheets->pageShown();
}

} // namespace quorvel::app
