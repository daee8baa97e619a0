#pragma once

namespace quorvel::app {

// One wish to show a client's orders, or one order of it, on the orders page: posted by the screen that sends the
// user there and carried out once by the orders page.
struct OrderNavigationRequest {
    int clientId = 0;                // klient.id
    int orderNumber = 0;             // zlecenie.numer_zlecenia within the client; 0: no particular order
    bool showInList = false;         // true: the client's list with the order marked; false: the order alone
    bool onlyNotInStatement = false; // true: the list shows only orders not yet included in a statement

    bool operator==(const OrderNavigationRequest &) const = default;
};

} // namespace quorvel::app
