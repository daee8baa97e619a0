#pragma once

namespace quorvel::app {

// A request to show one client's orders, or one order of it, on the orders page.
struct OrderNavigationRequest {
    int clientId = 0;
    int orderNumber = 0; // 0: no particular order
    bool showInList = false;
    bool onlyNotIncluded = false; // only orders not yet included in a statement
};

} // namespace quorvel::app
