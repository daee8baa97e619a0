#pragma once

#include "app/orders/card/acceptance_status_texts.h"

#include <QWidget>

#include <optional>

namespace quorvel::app {

class DateFormatPreferences;

// The small badge of an order sent to its client for approval: the sending date, how many days ago in bold once a
// whole day has passed, and optionally a check icon. Draws nothing, at no size, for an order not waiting for
// approval. Its texts are worked out each time it is laid out or drawn (engine::Clock for now); it follows the
// user's date format.
class AcceptanceStatusWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextPixels = 11;
    static constexpr int kGap = 4;
    static constexpr int kIconSize = 13;

    // formats: the date format to follow; by default the application's.
    AcceptanceStatusWidget(std::optional<QString> sentForApprovalAt, int acceptanceFlag, bool showCheckIcon,
                           QWidget *parent = nullptr, const DateFormatPreferences *formats = nullptr);

    // The order's sent date and flag changed.
    void setStatus(std::optional<QString> sentForApprovalAt, int acceptanceFlag);

    // What it shows now; none when it draws nothing.
    std::optional<AcceptanceStatusTexts> texts() const;
    bool showsCheckIcon() const { return m_showCheckIcon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restate();

    std::optional<QString> m_sentForApprovalAt;
    int m_acceptanceFlag = 0;
    bool m_showCheckIcon = false;
    const DateFormatPreferences &m_formats;
};

} // namespace quorvel::app
