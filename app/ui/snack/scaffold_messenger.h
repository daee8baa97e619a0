#pragma once

#include <QAbstractAnimation>
#include <QColor>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QQueue>

#include <chrono>

class QWidget;

namespace quorvel::app {

// Shows plain snack bars along the bottom edge of a widget, one at a time: each slides up, stays for its duration,
// slides down, and the next one waiting follows. The root application installs one as the root messenger, which
// code without a screen of its own reaches through showGlobalSnackbar.
class ScaffoldMessenger : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};
    static constexpr std::chrono::milliseconds kTransition{250};

    // A child of `host`, gone with it.
    explicit ScaffoldMessenger(QWidget *host);
    ~ScaffoldMessenger() override;

    // The root messenger, or null while none is installed (before the root is built, after it is torn down).
    static ScaffoldMessenger *root();
    // Makes this messenger the root one, until it is destroyed or another one is installed.
    void installAsRoot();

    // Shows the message as plain text on the background, after the snack bars already waiting.
    void showSnackBar(const QString &message, const QColor &background,
                      std::chrono::milliseconds duration = kDefaultDuration);

    // The snack bar shown now, and its course (slide up, stay, slide down); null when none is shown. Tests drive the
    // course with setCurrentTime().
    QLabel *currentSnackBar() const { return m_current; }
    QAbstractAnimation *currentCourse() const { return m_course; }
    int waitingCount() const { return int(m_waiting.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SnackBar {
        QString message;
        QColor background;
        std::chrono::milliseconds duration;
    };

    void showNext();
    void place();

    QPointer<QWidget> m_host;
    QQueue<SnackBar> m_waiting;
    QPointer<QLabel> m_current;
    QPointer<QAbstractAnimation> m_course;
    // 0: below the host's bottom edge, 1: fully shown.
    qreal m_shown = 0;
};

// Shows the message in a plain red snack bar at the bottom of the window for 3 seconds, through the root messenger;
// nothing happens while there is none.
void showGlobalSnackbar(const QString &message);

} // namespace quorvel::app
