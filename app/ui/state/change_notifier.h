#pragma once

#include <QObject>

namespace quorvel::app {

// A holder without state of its own: screens rebuild when it notifies.
class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// Nothing notifies these two; the calendar, the command center and the statistics panel build
// their content inside a listener of them.
class DeadlineNotifier : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

class TotalCostNotifier : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
};

} // namespace quorvel::app
