#pragma once

#include "app/platform/running_app_info.h"
#include "engine/channels/binary_messenger.h"

#include <QAbstractButton>

namespace quorvel::app {

class DialogAppIcon;

// A running application offered in the tracked-applications dialog: its icon, a 6-pixel gap and its name in small
// dimmed type on a faint rounded ground. One already tracked is drawn at 40 % opacity and cannot be pressed.
class RunningAppChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal kTrackedOpacity = 0.4;

    // `pageBytes`: the page's own icon of the application, if any (see DialogAppIcon::choose).
    RunningAppChip(const RunningAppInfo &app, bool tracked, const QByteArray &pageBytes,
                   engine::BinaryMessenger &messenger, QWidget *parent = nullptr);

    const RunningAppInfo &app() const { return m_app; }
    bool isTracked() const { return m_tracked; }
    // 1, or kTrackedOpacity for a tracked application.
    qreal opacity() const;
    DialogAppIcon *icon() const { return m_icon; }

    QSize sizeHint() const override;
    // Room for the icon and a few letters of the name: a chip given less than its hint cuts its name with "…".
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RunningAppInfo m_app;
    bool m_tracked;
    DialogAppIcon *m_icon;
};

} // namespace quorvel::app
