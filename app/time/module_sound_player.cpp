#include "app/time/module_sound_player.h"

namespace quorvel::app {

namespace {
constexpr char kFactory[] = "quorvelCreateSoundPlayer";
using Factory = SoundPlayer *(*)();
} // namespace

QString ModuleSoundPlayer::defaultModulePath()
{
    return QStringLiteral(QUORVEL_SOUND_MODULE);
}

ModuleSoundPlayer::ModuleSoundPlayer(QString modulePath) : m_module(std::move(modulePath)) {}

// The player goes before its code is unloaded; the module itself stays loaded (Qt Multimedia keeps threads).
ModuleSoundPlayer::~ModuleSoundPlayer() = default;

SoundPlayer &ModuleSoundPlayer::player()
{
    if (m_player)
        return *m_player;
    const auto factory = reinterpret_cast<Factory>(m_module.resolve(kFactory));
    if (!factory)
        throw SoundError("the sound module cannot be loaded: " + m_module.errorString().toStdString());
    m_player.reset(factory());
    return *m_player;
}

QCoro::Task<> ModuleSoundPlayer::play(QString name)
{
    return player().play(std::move(name));
}

} // namespace quorvel::app
