#pragma once

#include <QObject>

namespace quorvel::host {

// One running program per user and data folder. The first start claims the folder and from then on takes requests
// from later starts; a later start asks it to show its panel and ends. The claim goes when the process does, however
// it ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,       // this process holds the data folder and takes requests
        Unguarded,   // no private place for the claim: the program runs as if it were the only one
        AskedOther,  // another process holds the folder and was asked to show its panel
        OtherSilent, // another process holds the folder and took no request in time
    };

    using QObject::QObject;

    // Claims the data folder, or asks its holder to show its panel.
    virtual Claim claim() = 0;
    // Takes no more requests (the process is ending); the folder stays claimed until this object goes.
    virtual void stopListening() = 0;

signals:
    // A later start asked for the panel; emitted on the event loop.
    void showRequested();
};

} // namespace quorvel::host
