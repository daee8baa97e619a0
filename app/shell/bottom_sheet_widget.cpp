#include "app/shell/bottom_sheet_widget.h"

#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/bottom_sheet_pages.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/sheet/bottom_sheet.h"

#include <QDebug>

namespace quorvel::app {

namespace {

BottomSheetNotifier *notifier()
{
    AppContext *context = AppContext::current();
    return context ? &context->bottomSheet() : nullptr;
}

} // namespace

BottomSheetWidget::BottomSheetWidget(QWidget *scaffold, std::function<void()> onClosed)
    : m_scaffold(scaffold), m_onClosed(std::move(onClosed))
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
    QPointer<BottomSheetNotifier> sheets = notifier();
    if (sheets)
        sheets->markOpen();
    if (!m_scaffold) {
        qInfo("[BottomSheetWidget] The scaffold context is missing; using the fallback context.");
        if (sheets)
            sheets->markClosed();
        return;
    }

    auto *sheet = new BottomSheet(BottomSheetPages::create(index), m_scaffold, kHeightFactor);
    QObject::connect(sheet, &BottomSheet::closed, sheet, [sheets, onClosed = m_onClosed] {
        if (sheets)
            sheets->markClosed();
        if (onClosed)
            onClosed();
    });
}

} // namespace quorvel::app
