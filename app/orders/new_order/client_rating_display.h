#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QTimer;

namespace quorvel::app {

class ClientStore;

// The client's average rating, or none when the query fails.
QCoro::Task<std::optional<double>> loadAverageRating(ClientStore &clients, qint64 clientId);

// A client's average rating as five amber stars. It loads the average once when created and shows a small progress
// indicator until it has it. When the query fails it keeps the indicator, or, where the caller asks for it (the
// closed client drop-down), shows a small red error icon instead.
class ClientRatingDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarSize = 16;
    enum class OnFailure { keepLoading, showError };

    ClientRatingDisplay(ClientStore &clients, qint64 clientId, OnFailure onFailure = OnFailure::keepLoading,
                        QWidget *parent = nullptr);

    qint64 clientId() const { return m_clientId; }
    std::optional<double> average() const { return m_average; }
    // Whether the progress indicator shows: until the answer, and after a failure unless the error icon replaces it.
    bool isLoading() const { return !m_average && (!m_failed || m_onFailure == OnFailure::keepLoading); }
    bool hasFailed() const { return m_failed; }
    // Completes when the one load has answered.
    QCoro::Task<> loaded();

    QSize sizeHint() const override;

    // A small turning arc for "still loading", drawn in rect at the given angle.
    static void paintProgress(QPainter &painter, const QRectF &rect, int angle);

signals:
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load(ClientStore &clients);

    qint64 m_clientId;
    OnFailure m_onFailure;
    std::optional<double> m_average;
    bool m_failed = false;
    bool m_done = false;
    int m_angle = 0;
    QTimer *m_spin;
};

} // namespace quorvel::app
