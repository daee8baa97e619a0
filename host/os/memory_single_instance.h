#pragma once

#include "host/os/single_instance.h"

#include <QString>

namespace quorvel::host {

// The claim of tests: the objects of one data folder within the process stand for the starts of one program. The
// first to claim holds the folder until it goes; a later claim asks it for the panel (delivered on the event loop),
// unless it stopped listening.
class MemorySingleInstance : public SingleInstance {
    Q_OBJECT
public:
    explicit MemorySingleInstance(QString dataFolder, QObject *parent = nullptr);
    ~MemorySingleInstance() override;

    Claim claim() override;
    void stopListening() override { m_listening = false; }

    bool holdsFolder() const;
    // How many requests this object has sent to the holder.
    int requestsSent() const { return m_requestsSent; }

private:
    QString m_dataFolder;
    bool m_listening = false;
    int m_requestsSent = 0;
};

} // namespace quorvel::host
