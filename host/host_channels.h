#pragma once

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

#include <memory>

namespace quorvel::host {

// The channels the host serves to the application. For now: "com.quorvel/app" answers
// isConfigurator with the mode of this start.
class HostChannels {
public:
    HostChannels(engine::BinaryMessenger &messenger, bool configurator);
    ~HostChannels();

private:
    std::unique_ptr<engine::MethodChannel> m_app;
};

} // namespace quorvel::host
