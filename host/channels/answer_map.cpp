#include "host/channels/answer_map.h"

#include "host/os/registry_store.h"
#include "host/registry_names.h"

namespace quorvel::host {

namespace {

QStringList allNames(const AnswerMap::ValueNames &names)
{
    QStringList all;
    if (!names.step.isEmpty())
        all.append(names.step);
    all.append(names.texts);
    if (!names.orderFormatPreset.isEmpty())
        all.append(names.orderFormatPreset);
    all.append(names.screenRecording);
    return all;
}

void storeInteger(RegistryStore &registry, const QString &name, const QVariant &value)
{
    if (name.isEmpty())
        return;
    const std::optional<quint32> integer = AnswerMap::integer(value);
    if (integer)
        registry.write(registry_names::kBootstrapKey, name, RegistryStore::Value::dword(*integer));
    else
        registry.remove(registry_names::kBootstrapKey, name);
}

void readInteger(const RegistryStore &registry, const QString &name, const QString &key, QVariantMap &answers)
{
    if (name.isEmpty())
        return;
    if (const auto value = registry.readDWord(registry_names::kBootstrapKey, name))
        answers.insert(key, static_cast<qint32>(*value));
}

} // namespace

const AnswerMap::ValueNames &AnswerMap::progress()
{
    static const ValueNames names{registry_names::kProgressValues.first(), registry_names::kProgressValues.mid(1, 8),
                                  registry_names::kProgressOrderFormatPreset, registry_names::kProgressValues.last()};
    return names;
}

const AnswerMap::ValueNames &AnswerMap::bootstrap()
{
    static const ValueNames names{QString(), registry_names::kBootstrapTextValues,
                                  registry_names::kBootstrapOrderFormatPreset,
                                  registry_names::kBootstrapScreenRecording};
    return names;
}

std::optional<quint32> AnswerMap::integer(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int)
        return static_cast<quint32>(value.toInt());
    if (value.typeId() == QMetaType::LongLong)
        return static_cast<quint32>(value.toLongLong() & 0xffffffffLL);
    return std::nullopt;
}

void AnswerMap::store(RegistryStore &registry, const QVariantMap &answers, const ValueNames &names)
{
    storeInteger(registry, names.step, answers.value(kStep));
    for (qsizetype i = 0; i < kTextKeys.size(); ++i) {
        const QVariant text = answers.value(kTextKeys.at(i));
        if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
            registry.write(registry_names::kBootstrapKey, names.texts.at(i),
                           RegistryStore::Value::string(text.toString()));
        else
            registry.remove(registry_names::kBootstrapKey, names.texts.at(i));
    }
    storeInteger(registry, names.orderFormatPreset, answers.value(kOrderFormatPreset));
    const QVariant granted = answers.value(kScreenRecordingGranted);
    if (granted.typeId() == QMetaType::Bool)
        registry.write(registry_names::kBootstrapKey, names.screenRecording,
                       RegistryStore::Value::dword(granted.toBool() ? 1 : 0));
}

QVariantMap AnswerMap::read(const RegistryStore &registry, const ValueNames &names)
{
    QVariantMap answers;
    readInteger(registry, names.step, kStep, answers);
    for (qsizetype i = 0; i < kTextKeys.size(); ++i) {
        const auto value = registry.read(registry_names::kBootstrapKey, names.texts.at(i));
        if (value && value->type == RegistryStore::Type::String && !value->data.toString().isEmpty())
            answers.insert(kTextKeys.at(i), value->data.toString());
    }
    readInteger(registry, names.orderFormatPreset, kOrderFormatPreset, answers);
    if (const auto granted = registry.readDWord(registry_names::kBootstrapKey, names.screenRecording))
        answers.insert(kScreenRecordingGranted, *granted != 0);
    return answers;
}

void AnswerMap::remove(RegistryStore &registry, const ValueNames &names)
{
    for (const QString &name : allNames(names))
        registry.remove(registry_names::kBootstrapKey, name);
}

bool AnswerMap::anyExists(const RegistryStore &registry, const ValueNames &names)
{
    for (const QString &name : allNames(names)) {
        if (registry.exists(registry_names::kBootstrapKey, name))
            return true;
    }
    return false;
}

} // namespace quorvel::host
