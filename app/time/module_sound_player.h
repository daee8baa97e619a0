#pragma once

#include "app/time/sound_player.h"

#include <QLibrary>

#include <memory>

namespace quorvel::app {

// Plays the sounds through the sound module (Qt Multimedia), loaded the first time a sound plays: the audio stack
// and its codecs then cost nothing at the program's start, when no sound plays.
class ModuleSoundPlayer final : public SoundPlayer {
public:
    // Where the build put the module.
    static QString defaultModulePath();

    explicit ModuleSoundPlayer(QString modulePath = defaultModulePath());
    ~ModuleSoundPlayer() override;

    // Throws SoundError when the module cannot be loaded, and on every later call too.
    QCoro::Task<> play(QString name) override;

private:
    SoundPlayer &player();

    QLibrary m_module;
    std::unique_ptr<SoundPlayer> m_player;
};

} // namespace quorvel::app
