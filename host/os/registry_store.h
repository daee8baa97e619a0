#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <QList>
#include <QPair>

#include <optional>

namespace quorvel::host {

// The host's registry keys and values, typed as the registry types them: a DWORD 1 and the text "1"
// are different values. Keys are paths like "Software\Quorvel\Bootstrap".
class RegistryStore {
public:
    enum class Type { DWord, String, Other };
    struct Value {
        Type type = Type::Other;
        QVariant data; // DWord: quint32, String: QString, Other: QByteArray

        static Value dword(quint32 value) { return {Type::DWord, QVariant::fromValue(value)}; }
        static Value string(const QString &value) { return {Type::String, value}; }
        static Value other(const QByteArray &value) { return {Type::Other, value}; }
        bool operator==(const Value &other) const = default;
    };

    virtual ~RegistryStore() = default;

    virtual std::optional<Value> read(const QString &key, const QString &name) const = 0;
    virtual bool write(const QString &key, const QString &name, const Value &value) = 0;
    virtual bool remove(const QString &key, const QString &name) = 0;

    using NamedValues = QList<QPair<QString, Value>>;
    // Sets several values of one key; a store that writes to disk writes them at once.
    virtual bool writeAll(const QString &key, const NamedValues &values);

    bool exists(const QString &key, const QString &name) const { return read(key, name).has_value(); }
    // The value when it is a DWORD; nothing for a missing value or one of another type.
    std::optional<quint32> readDWord(const QString &key, const QString &name) const;
};

} // namespace quorvel::host
