#pragma once

#include "app/time/sound_player.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

#include <chrono>

class QSoundEffect;

namespace quorvel::app {

// The pomodoro's sounds through Qt Multimedia: "start" plays the start chime, every other name the end chime. The
// WAV files are built into the program under :/assets/sounds.
class SoundEffectPlayer final : public SoundPlayer {
public:
    static inline const QString kStartAsset = QStringLiteral("qrc:/assets/sounds/pomodoro_start.wav");
    static inline const QString kEndAsset = QStringLiteral("qrc:/assets/sounds/pomodoro_end.wav");
    static constexpr std::chrono::milliseconds kLoadTimeout{5000};

    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    static QUrl assetFor(const QString &name);
    QCoro::Task<> play(QString name) override;

private:
    QSoundEffect *effectFor(const QUrl &asset);

    QHash<QUrl, QPointer<QSoundEffect>> m_effects;
};

} // namespace quorvel::app
