#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace quorvel::app {

// A sound that could not be played: no audio output, or an asset that does not load.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The machine has no audio output to play a sound on.
class NoAudioOutput : public SoundError {
public:
    using SoundError::SoundError;
};

// Plays the program's short sounds by name, once each.
class SoundPlayer {
public:
    static inline const QString kStart = QStringLiteral("start");
    static inline const QString kEnd = QStringLiteral("end");
    static inline const QString kStartAsset = QStringLiteral("qrc:/assets/sounds/pomodoro_start.wav");
    static inline const QString kEndAsset = QStringLiteral("qrc:/assets/sounds/pomodoro_end.wav");

    // The built-in WAV file of a sound: "start" is the start chime, every other name the end chime.
    static QUrl assetFor(const QString &name) { return QUrl(name == kStart ? kStartAsset : kEndAsset); }

    virtual ~SoundPlayer() = default;
    // Completes once the sound has been handed to the audio output; throws SoundError when it cannot be
    // (NoAudioOutput when there is no output at all).
    virtual QCoro::Task<> play(QString name) = 0;
};

} // namespace quorvel::app
