#pragma once

namespace quorvel::app {

// Watches for overdue deadlines and sets the tray icon's alert dot. Its checks are not built yet:
// start() and refresh() do nothing so far.
class DeadlineAlertService {
public:
    static void start();
    static void refresh();
};

} // namespace quorvel::app
