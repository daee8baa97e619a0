#include "app/platform/window_visibility_service.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"

#include <QPointer>

namespace quorvel::app {

WindowVisibilityService::WindowVisibilityService(engine::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent), m_messenger(messenger)
{
}

WindowVisibilityService &WindowVisibilityService::instance()
{
    static WindowVisibilityService service;
    return service;
}

void WindowVisibilityService::initialize()
{
    // The handler outlives nothing it needs: a call after this service is gone is still answered.
    QPointer<WindowVisibilityService> self(this);
    engine::MethodChannel channel(engine::channel_names::kWindowVisibility, m_messenger);
    channel.setMethodCallHandler([self](const engine::MethodCall &call) {
        if (self && call.method == engine::channel_names::kSetVisible)
            self->setVisible(call.arguments.typeId() == QMetaType::Bool ? call.arguments.toBool() : true);
        return engine::MethodChannel::answered();
    });
}

void WindowVisibilityService::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}

} // namespace quorvel::app
