#pragma once

#include "app/l10n/message_format.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvel::app {

// The message catalog of one language: a map from message key to a fixed text or to a message function.
//
// A catalog is a JSON object from key to entry, kept as catalogs/<locale name>.json:
//   "key": "fixed text"
//   "key": {"text": "template with {0} and {1}"}
//   "key": {"plural": {"one": "{0} file", "few": "{0} files", "other": "{0} files"}}
// A plural entry needs the form "other"; its single argument is the count. The English catalog also declares each
// function's arguments, in order, for the accessor S: "arguments": [{"name": "count", "type": "integer"}], with the
// types "text", "integer" and "value".
class MessageLookup {
public:
    struct Message {
        bool isFunction = false;
        // The fixed text, or the template of a function without plural forms.
        QString text;
        // The templates of a plural message; empty for every other message.
        PluralForms forms;
        // The number of arguments a function takes: one more than its highest placeholder.
        int argumentCount = 0;

        // Every text or template of the entry.
        QStringList templates() const;
        // A function's text for its arguments; a plural message reads the count from the first argument and picks its
        // form by the plural rule of localeName.
        QString apply(const QStringList &arguments, const QString &localeName) const;
    };

    MessageLookup(QString localeName, QHash<QString, Message> messages);

    // The catalog that a JSON document describes; none when the document is not a JSON object. Entries that are
    // not valid are left out, each with a line in problems.
    static std::shared_ptr<const MessageLookup> fromJson(const QString &localeName, const QByteArray &json,
                                                         QStringList *problems = nullptr);

    QString localeName() const { return m_localeName; }
    const QHash<QString, Message> &messages() const { return m_messages; }
    // The entry of a key; nullptr when the catalog has none.
    const Message *message(const QString &key) const;

private:
    QString m_localeName;
    QHash<QString, Message> m_messages;
};

} // namespace quorvel::app
