#pragma once

#include <QObject>
#include <QRect>

class QToolButton;

namespace quorvel::app {

class AnonymousBlurLayer;

// Anonymous mode on a dashboard panel: the blur over its figures, which fades in and out in 200 ms and lets every tap
// through, and the eye button above it (a crossed-out eye while the mode is on) that the panel connects to its switch.
class AnonymousCover : public QObject {
    Q_OBJECT
public:
    static constexpr int kEyeSize = 16;
    static constexpr int kFadeMs = 200;

    // On `host`, which owns both; a rounded blur has the panel's rounded corners.
    AnonymousCover(bool roundedBlur, QWidget *host);

    AnonymousBlurLayer *blur() const { return m_blur; }
    QToolButton *eye() const { return m_eye; }

    // The eye's icon for the mode and the blur faded to it (at once when not animated).
    void showMode(bool anonymous, bool animate);
    // The blur over `area` of the host, the eye at the host's top-right corner `top` pixels down; both above the rest.
    void place(const QRect &area, int top);

private:
    QWidget *m_host;
    AnonymousBlurLayer *m_blur;
    QToolButton *m_eye;
    bool m_anonymous = false;
};

} // namespace quorvel::app
