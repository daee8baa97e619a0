#pragma once

#include "engine/channels/channel_names.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace quorvel::host {

class RegistryStore;

// The configurator's answers as the channels carry them (a map with text keys) and as the bootstrap
// key keeps them: once as progress values while the configurator runs, once as the final answers.
// A key counts only when its value has its type; anything else is missing.
class AnswerMap {
public:
    static inline const QString kStep = engine::channel_names::kStepAnswer;
    static inline const QString kOrderFormatPreset = engine::channel_names::kOrderFormatPresetAnswer;
    static inline const QString kScreenRecordingGranted = engine::channel_names::kScreenRecordingGrantedAnswer;
    // The text keys, in the order their values are written.
    static inline const QStringList kTextKeys{
        engine::channel_names::kLanguageAnswer,      engine::channel_names::kDateFormatAnswer,
        engine::channel_names::kDirectoryPathAnswer, engine::channel_names::kCatalogNameAnswer,
        engine::channel_names::kHourlyRateAnswer,    engine::channel_names::kMonthlyGoalAnswer,
        engine::channel_names::kClientNameAnswer,    engine::channel_names::kLogoPathAnswer,
    };

    // The registry values of one set of answers; an empty name is a key the set does not keep.
    struct ValueNames {
        QString step;
        QStringList texts; // in the order of kTextKeys
        QString orderFormatPreset;
        QString screenRecording;
    };
    static const ValueNames &progress();
    static const ValueNames &bootstrap();

    // An integer of the channel (32 or 64 bits) as its low 32 bits; nothing for any other type.
    static std::optional<quint32> integer(const QVariant &value);

    // Writes each answer into its value, one at a time: a given integer or non-empty text is
    // written, a missing one deletes its value; a missing bool leaves its value as it is.
    static void store(RegistryStore &registry, const QVariantMap &answers, const ValueNames &names);
    // The answers whose values can be read: integers as DWORD, texts as non-empty strings, the bool
    // from a DWORD (true when not 0).
    static QVariantMap read(const RegistryStore &registry, const ValueNames &names);
    // Deletes every value of the set.
    static void remove(RegistryStore &registry, const ValueNames &names);
    // Whether any value of the set exists, of any type.
    static bool anyExists(const RegistryStore &registry, const ValueNames &names);
};

} // namespace quorvel::host
