#pragma once

#include "app/ui/snack/snack_bar_type.h"
#include "app/ui/theme/app_metrics.h"
#include <QImage>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;

namespace quorvel::engine {
class TopBanner;
}

namespace quorvel::app {

// A short notice in a frosted card tinted with the accent colour of its kind: the kind's icon beside a bold title
// (left out when blank) over the message. The card keeps 16 px from the left and right of the widget and leaves
// room below itself for its shadow.
class CustomTopSnackBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardRadius = AppMetrics::kLargeRadius;
    static constexpr int kCardSideMargin = 16;

    CustomTopSnackBar(const QString &title, const QString &message, SnackBarType kind, bool compact = false,
                      QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    SnackBarType kind() const { return m_kind; }
    bool isCompact() const { return m_compact; }
    // The card within the widget (the rest is room for its shadow).
    QRect cardRect() const;
    // The colour of the texts and the icon: white on a dark card, near-black where a light page shows through.
    QColor textColor() const;
    // The message as the notice shows it: a path in it breaks at its separators to wrap; in a notice that would be
    // taller than `maxHeight` at `width` (the widget's), the path is cut in its middle with "…", its file name whole,
    // and the whole message shows as the tool tip.
    void fitTo(int width, int maxHeight);
    QString shownMessage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Chooses the texts' colour, and how strongly the face covers the glass, for the lightest and the darkest of
    // what shows through: one colour reads over all of it at 4.5 to 1.
    void followGround(const QColor &lightest, const QColor &darkest);
    void setFaceStrength(qreal strength);
    void setTextColor(const QColor &color);
    // The face's style sheet: its gradient at the strength now and the texts' colour.
    void restyleFace();

    QString m_title;
    QString m_message;
    SnackBarType m_kind;
    bool m_compact;
    QColor m_accent;
    QWidget *m_card;
    QWidget *m_face;
    // How much of the accent the face lays over the glass, as a multiple of its usual gradient.
    qreal m_faceStrength = 0.0;
    QLabel *m_icon;
    QList<QLabel *> m_texts;
    QLabel *m_messageLabel;
    QColor m_textColor;
    QImage m_shadow;
};

// How showCustomTopSnackBar shows a notice, beyond its texts and kind.
struct TopSnackBarOptions {
    // Smaller paddings, icon and texts, for busy panels.
    bool compact = false;
    // How long the notice stays between sliding in and out.
    std::chrono::milliseconds duration{2000};
    // The notice's top edge, in pixels below the window's top edge; by default just below the main screen's header.
    std::optional<double> topOffset;
};

// Shows a CustomTopSnackBar near the top of the window of `context`, over everything in it: a notice still shown
// disappears at once, the new one slides in from above with an elastic motion over 1200 ms, stays for the duration
// and slides out over 550 ms; a click on it or a swipe upwards sends it away early. The message comes before the
// title. Answers the notice (it deletes itself when gone), or null without a context.
engine::TopBanner *showCustomTopSnackBar(QWidget *context, const QString &message, const QString &title,
                                         SnackBarType kind, const TopSnackBarOptions &options = {});

} // namespace quorvel::app
