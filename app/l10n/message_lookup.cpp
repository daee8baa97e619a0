#include "app/l10n/message_lookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <optional>

namespace quorvel::app {

namespace {

int argumentCountOf(const QStringList &templates)
{
    int count = 0;
    for (const QString &pattern : templates) {
        for (int index : MessageFormat::placeholders(pattern))
            count = std::max(count, index + 1);
    }
    return count;
}

std::optional<MessageLookup::Message> functionFrom(const QJsonObject &entry, QString *problem)
{
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != u"text" && it.key() != u"plural" && it.key() != u"arguments") {
            *problem = QStringLiteral("unknown member \"%1\"").arg(it.key());
            return std::nullopt;
        }
    }
    MessageLookup::Message message;
    message.isFunction = true;
    const bool hasText = entry.contains(u"text");
    const bool hasPlural = entry.contains(u"plural");
    if (hasText == hasPlural) {
        *problem = QStringLiteral("needs either \"text\" or \"plural\"");
        return std::nullopt;
    }
    if (hasText) {
        if (!entry.value(u"text").isString()) {
            *problem = QStringLiteral("\"text\" is not a string");
            return std::nullopt;
        }
        message.text = entry.value(u"text").toString();
    } else {
        const QJsonObject forms = entry.value(u"plural").toObject();
        for (auto it = forms.begin(); it != forms.end(); ++it) {
            const auto category = PluralRules::categoryNamed(it.key());
            if (!category || !it.value().isString()) {
                *problem = QStringLiteral("plural form \"%1\" is not a category with a text").arg(it.key());
                return std::nullopt;
            }
            message.forms.insert(*category, it.value().toString());
        }
        if (!message.forms.contains(PluralCategory::Other)) {
            *problem = QStringLiteral("plural without the form \"other\"");
            return std::nullopt;
        }
    }
    message.argumentCount = argumentCountOf(message.templates());
    return message;
}

} // namespace

QStringList MessageLookup::Message::templates() const
{
    return forms.isEmpty() ? QStringList{text} : QStringList(forms.begin(), forms.end());
}

QString MessageLookup::Message::apply(const QStringList &arguments, const QString &localeName) const
{
    if (forms.isEmpty())
        return MessageFormat::format(text, arguments);
    bool isCount = false;
    const qint64 count = arguments.value(0).toLongLong(&isCount);
    const QString form =
        isCount ? MessageFormat::pluralForm(forms, count, localeName) : forms.value(PluralCategory::Other);
    return MessageFormat::format(form, arguments);
}

MessageLookup::MessageLookup(QString localeName, QHash<QString, Message> messages)
    : m_localeName(std::move(localeName)), m_messages(std::move(messages))
{
}

std::shared_ptr<const MessageLookup> MessageLookup::fromJson(const QString &localeName, const QByteArray &json,
                                                             QStringList *problems)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        if (problems)
            problems->append(QStringLiteral("not a JSON object: %1").arg(error.errorString()));
        return nullptr;
    }
    const QJsonObject entries = document.object();
    QHash<QString, Message> messages;
    messages.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        QString problem;
        if (it.value().isString()) {
            Message message;
            message.text = it.value().toString();
            messages.insert(it.key(), message);
        } else if (it.value().isObject()) {
            if (auto message = functionFrom(it.value().toObject(), &problem))
                messages.insert(it.key(), *message);
        } else {
            problem = QStringLiteral("is neither a text nor an object");
        }
        if (!problem.isEmpty() && problems)
            problems->append(QStringLiteral("%1: %2").arg(it.key(), problem));
    }
    return std::make_shared<const MessageLookup>(localeName, std::move(messages));
}

const MessageLookup::Message *MessageLookup::message(const QString &key) const
{
    const auto it = m_messages.constFind(key);
    return it == m_messages.constEnd() ? nullptr : &it.value();
}

} // namespace quorvel::app
