#include "app/time/sound_module/sound_effect_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

#include "engine/time/next_emission.h"

namespace quorvel::app {

namespace {
// Outside the coroutine body: GCC 12 may destroy temporaries beside a co_await twice.
QCoro::Task<> statusChange(QSoundEffect *effect, std::chrono::milliseconds timeout)
{
    co_await engine::nextEmission(effect, &QSoundEffect::statusChanged, timeout);
}
} // namespace

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    for (const QPointer<QSoundEffect> &effect : std::as_const(m_effects))
        delete effect.data();
}

QSoundEffect *SoundEffectPlayer::effectFor(const QUrl &asset)
{
    QPointer<QSoundEffect> &effect = m_effects[asset];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setLoopCount(1);
        effect->setSource(asset);
    }
    return effect;
}

QCoro::Task<> SoundEffectPlayer::play(QString name)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        throw NoAudioOutput("no audio output device for the sound \"" + name.toStdString() + '"');
    const QUrl asset = assetFor(name);
    QPointer<QSoundEffect> effect = effectFor(asset);
    if (effect->status() == QSoundEffect::Null || effect->status() == QSoundEffect::Loading)
        co_await statusChange(effect, kLoadTimeout);
    if (!effect)
        co_return; // the player went while the sound loaded
    if (effect->status() != QSoundEffect::Ready)
        throw SoundError("the sound " + asset.toString().toStdString() + " could not be loaded");
    effect->play();
}

} // namespace quorvel::app

// What the program looks up when it loads the module.
extern "C" Q_DECL_EXPORT quorvel::app::SoundPlayer *quorvelCreateSoundPlayer()
{
    return new quorvel::app::SoundEffectPlayer;
}
