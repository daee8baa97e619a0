#pragma once

#include "app/time/sound_player.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

#include <chrono>

class QSoundEffect;

namespace quorvel::app {

// The pomodoro's sounds through Qt Multimedia. It lives in the sound module, which the program loads the first time
// it plays a sound (ModuleSoundPlayer), so that Qt Multimedia and the audio stack stay out of its start.
class SoundEffectPlayer final : public SoundPlayer {
public:
    static constexpr std::chrono::milliseconds kLoadTimeout{5000};

    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    QCoro::Task<> play(QString name) override;

private:
    QSoundEffect *effectFor(const QUrl &asset);

    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

} // namespace quorvel::app
