#pragma once

#include "engine/channels/binary_messenger.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// An application's icon in the tracked-applications dialog: 16 pixels square with corners rounded by 4, the picture
// scaled to fit, or a faint square while there is none (no bytes, bytes that are no picture, a lookup that found
// nothing or has not answered yet).
class DialogAppIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 16;
    static constexpr int kCornerRadius = 4;

    // What to show for an application: the page's own bytes for its id, else the bytes given with it, else the icon
    // asked of the host by its id. Without an id only the given bytes count.
    struct Choice {
        QByteArray bytes;
        bool lookUp = false;
        bool operator==(const Choice &) const = default;
    };
    static Choice choose(const std::optional<QString> &bundleId, const QByteArray &given, const QByteArray &pageBytes);

    DialogAppIcon(const std::optional<QString> &bundleId, const QByteArray &given, const QByteArray &pageBytes,
                  engine::BinaryMessenger &messenger, QWidget *parent = nullptr);

    // Whether a picture is shown (rather than the placeholder).
    bool showsPicture() const { return !m_picture.isNull(); }
    // Whether the host's answer is still awaited.
    bool isLookingUp() const { return m_lookingUp; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void show(const QByteArray &bytes);
    QCoro::Task<> lookUp(QString bundleId, engine::BinaryMessenger &messenger);

    QImage m_picture;
    bool m_lookingUp = false;
};

} // namespace quorvel::app
