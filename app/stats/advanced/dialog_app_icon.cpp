#include "app/stats/advanced/dialog_app_icon.h"

#include "app/core/detached_task.h"
#include "app/platform/active_app_helper.h"
#include "app/ui/theme/app_colors.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace quorvel::app {

DialogAppIcon::Choice DialogAppIcon::choose(const std::optional<QString> &bundleId, const QByteArray &given,
                                            const QByteArray &pageBytes)
{
    if (!bundleId || bundleId->isEmpty())
        return {given, false};
    if (!pageBytes.isEmpty())
        return {pageBytes, false};
    if (!given.isEmpty())
        return {given, false};
    return {QByteArray(), true};
}

DialogAppIcon::DialogAppIcon(const std::optional<QString> &bundleId, const QByteArray &given,
                             const QByteArray &pageBytes, engine::BinaryMessenger &messenger, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dialogAppIcon"));
    setFixedSize(kSize, kSize);
    const Choice choice = choose(bundleId, given, pageBytes);
    if (choice.lookUp)
        runDetached(lookUp(*bundleId, messenger));
    else
        show(choice.bytes);
}

void DialogAppIcon::show(const QByteArray &bytes)
{
    m_picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    update();
}

QCoro::Task<> DialogAppIcon::lookUp(QString bundleId, engine::BinaryMessenger &messenger)
{
    QPointer<DialogAppIcon> self(this);
    m_lookingUp = true;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await ActiveAppHelper::getAppIconCached(bundleId, messenger);
    } catch (const std::exception &error) {
        // An answer the host never gives: the placeholder stays.
        qWarning() << "[DialogAppIcon] No icon for" << bundleId << ":" << error.what();
    }
    if (!self)
        co_return;
    m_lookingUp = false;
    show(bytes.value_or(QByteArray()));
}

void DialogAppIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    if (m_picture.isNull()) {
        painter.fillPath(shape, AppColors::faintWhite(0.12));
        return;
    }
    painter.setClipPath(shape);
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}

} // namespace quorvel::app
