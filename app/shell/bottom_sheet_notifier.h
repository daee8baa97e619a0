#pragma once

#include <QObject>

#include <functional>

namespace quorvel::app {

// Where any part of the application asks for a bottom-sheet page by its index. The main screen
// registers the callback that shows the requested page; the open flag is set from a request until
// the shown page has closed.
class BottomSheetNotifier : public QObject {
    Q_OBJECT
public:
    // The pages, by index.
    enum Page {
        kAddOrder = 0,
        kAddCorrection = 1,
        kOrders = 2,
        kEmpty = 3,
        kOptions = 4,
        kClients = 5,
        kTextProcessor = 6,
        kDpiCalculator = 7,
        kFormatSizes = 8,
        kReferenceBoard = 9,
        kColorSampler = 10,
        kAdvancedStatistics = 11,
    };
    static constexpr int kPageCount = 12;

    using QObject::QObject;

    void setOpenCallback(std::function<void()> callback) { m_openCallback = std::move(callback); }
    bool hasOpenCallback() const { return bool(m_openCallback); }

    // Remembers the index, marks a page open and asks the main screen to show it.
    void openBottomSheetWithIndex(int index);
    void markOpen();
    void markClosed();

    int requestedIndex() const { return m_requestedIndex; }
    bool isOpen() const { return m_open; }

signals:
    void changed();
    // A page has been put on the screen (after changed(), which comes before the page exists).
    void pageShown();

private:
    std::function<void()> m_openCallback;
    int m_requestedIndex = 0;
    bool m_open = false;
};

} // namespace quorvel::app
