#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QTimer;

namespace quorvel::app {

class ClientStore;

// A client's average order rating at the right of its tile: a small progress ring while it loads, then "Average
// Rating" and five read-only amber stars of 15 px with half stars, or "Błąd: " and the error when the query fails.
// It loads when created and again with every reload().
class ClientRatingLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarSize = 15;

    ClientRatingLine(ClientStore &clients, qint64 clientId, QWidget *parent = nullptr);

    void reload();
    bool isLoading() const { return m_loading; }
    std::optional<double> average() const { return m_average; }
    QString error() const { return m_error; }

    QSize sizeHint() const override;

signals:
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load();

    ClientStore &m_clients;
    qint64 m_clientId;
    bool m_loading = true;
    std::optional<double> m_average;
    QString m_error;
    quint64 m_generation = 0;
    int m_angle = 0;
    QTimer *m_spin;
};

} // namespace quorvel::app
