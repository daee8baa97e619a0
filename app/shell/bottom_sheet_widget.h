#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel::app {

class AppContext;

// Shows bottom-sheet pages over the main screen (its scaffold) and reports each page's close to
// the main screen. Made afresh wherever a page is opened; it keeps nothing between openings.
class BottomSheetWidget {
public:
    static constexpr double kHeightFactor = 0.9374;

    BottomSheetWidget(AppContext &context, QWidget *scaffold, std::function<void()> onClosed);

    // Points the drop zones at the page, marks a page open and slides the page of that index up over
    // the scaffold, replacing a page that is open there. When the page has closed, whatever closed it,
    // the open flag clears and the close callback runs, unless another page is open on the scaffold by then.
    void showBottomSheet(int index) const;

    // The drop zone a page starts with.
    static QString dropZoneFor(int index);

private:
    QPointer<AppContext> m_context;
    QPointer<QWidget> m_scaffold;
    std::function<void()> m_onClosed;
};

} // namespace quorvel::app
