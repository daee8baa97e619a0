#pragma once

#include <QString>
#include <QVariant>

namespace quorvel::engine {
class MethodChannel;
}

namespace quorvel::host {

// Tells the application's end of the channel something without waiting for its answer; the application may have
// no handler for it at all, and any answer or failure is dropped.
void tellApplication(const engine::MethodChannel &channel, const QString &method, const QVariant &arguments = {});

} // namespace quorvel::host
