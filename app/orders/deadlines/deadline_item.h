#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel::app {

// One order of the deadlines list.
struct DeadlineItem {
    QDateTime deadline;  // the order's deadline as written (local time unless the text names an offset)
    QString clientName;  // the client's name, or the "Unknown client" text
    QString description; // the order's description, empty when it has none
    int clientId = 0;    // zlecenie.klient_id
    int orderNumber = 0; // zlecenie.numer_zlecenia

    // Calendar days from the date of `now` to the date of the deadline: 0 today, 1 tomorrow, -1 yesterday, whatever
    // the hour and however long the days between are (a day of a clock change is one day too).
    int daysRemaining(const QDateTime &now) const { return int(now.date().daysTo(deadline.date())); }

    bool operator==(const DeadlineItem &) const = default;
};

} // namespace quorvel::app
