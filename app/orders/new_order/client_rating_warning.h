#pragma once

#include "app/ui/widgets/plain_label.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

class ClientStore;

// "Your cooperation rating is below average…" in small yellow text under the client field. It loads the client's
// average once when created and shows itself only when the average is 3.0 or less; nothing while loading.
class ClientRatingWarning : public PlainLabel {
    Q_OBJECT
public:
    static constexpr double kThreshold = 3.0;

    ClientRatingWarning(ClientStore &clients, qint64 clientId, QWidget *parent = nullptr);

    // Completes when the one load has answered.
    QCoro::Task<> loaded();

signals:
    void loadFinished();

private:
    QCoro::Task<> load(ClientStore &clients, qint64 clientId);

    bool m_done = false;
};

} // namespace quorvel::app
