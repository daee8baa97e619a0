#include "host/os/memory_single_instance.h"

#include <QHash>
#include <QPointer>

namespace quorvel::host {

namespace {

QHash<QString, MemorySingleInstance *> &holders()
{
    static QHash<QString, MemorySingleInstance *> byFolder;
    return byFolder;
}

} // namespace

MemorySingleInstance::MemorySingleInstance(QString dataFolder, QObject *parent)
    : SingleInstance(parent), m_dataFolder(std::move(dataFolder))
{
}

MemorySingleInstance::~MemorySingleInstance()
{
    if (holdsFolder())
        holders().remove(m_dataFolder);
}

bool MemorySingleInstance::holdsFolder() const
{
    return holders().value(m_dataFolder) == this;
}

SingleInstance::Claim MemorySingleInstance::claim()
{
    MemorySingleInstance *holder = holders().value(m_dataFolder);
    if (!holder || holder == this) {
        holders().insert(m_dataFolder, this);
        m_listening = true;
        return Claim::First;
    }
    if (!holder->m_listening)
        return Claim::OtherSilent;
    ++m_requestsSent;
    QMetaObject::invokeMethod(
        holder,
        [holder = QPointer<MemorySingleInstance>(holder)] {
            if (holder && holder->m_listening)
                emit holder->showRequested();
        },
        Qt::QueuedConnection);
    return Claim::AskedOther;
}

} // namespace quorvel::host
