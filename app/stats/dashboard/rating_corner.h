#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QTimer;

namespace quorvel::app {

class StatisticsWidgetState;

// A client card's rating: five amber stars of 12 px with the client's average, from the ratings the panel read
// before or read now; a small turning circle while it is read, and a red error icon when the read fails.
class RatingCorner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStarSize = 12;
    static constexpr int kProgressSize = 20;
    static constexpr int kErrorSize = 16;

    RatingCorner(StatisticsWidgetState &state, qint64 clientId, QWidget *parent = nullptr);
    qint64 clientId() const { return m_clientId; }
    std::optional<double> rating() const { return m_rating; }
    bool hasFailed() const { return m_failed; }
    QSize sizeHint() const override;

signals:
    void ratingRead();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> read(StatisticsWidgetState &state);

    qint64 m_clientId;
    std::optional<double> m_rating;
    bool m_failed = false;
    int m_angle = 0;
    QTimer *m_spin = nullptr;
};

} // namespace quorvel::app
