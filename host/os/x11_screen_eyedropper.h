#pragma once

#include "host/os/eyedropper_swatch.h"
#include "host/os/screen_eyedropper.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quorvel::host {

class X11PickInput;

// The eyedropper of an X11 desktop, on the live screen: the swatch beside the pointer shows the pixel under it as the
// screen shows it now, read from the X server at each move of the pointer (the pointer is looked at once a frame of
// the screen, so moves within a frame are one), and a left click picks the pixel it went down on as it is at that
// moment. Video or animation under the pointer goes on
// playing through the pick. The input is taken as X11PickInput says: the pick's own keys and clicks reach no window,
// the rest goes on to the windows.
class X11ScreenEyedropper : public ScreenEyedropper {
public:
    // `display` names the X server (the DISPLAY form).
    explicit X11ScreenEyedropper(QByteArray display);
    ~X11ScreenEyedropper() override;

    // False when a pick runs or there is no screen. A pick whose input cannot be taken ends at once, cancelled.
    bool start(Done done) override;
    bool isActive() const override { return static_cast<bool>(m_done); }
    void cancel() override;

    // The running pick's swatch; null when none runs.
    EyedropperSwatch *swatch() const { return m_swatch; }

    // A frame of the screen at `refreshRate` frames a second, in milliseconds; a screen that does not say counts as
    // 60 frames a second.
    static int frameOf(qreal refreshRate);

private:
    void look();
    void pickAt(QPoint physical);
    void finish(std::optional<QColor> color);

    QByteArray m_display;
    Done m_done;
    std::unique_ptr<X11PickInput> m_input;
    QPointer<EyedropperSwatch> m_swatch;
    QObject m_context; // what the timers' and the input's calls live with
    QTimer m_frame;
    std::optional<QPoint> m_pointer;
};

} // namespace quorvel::host
