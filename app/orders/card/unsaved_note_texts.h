#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel::app {

// The notes the user typed whose save failed, by order id, kept as long as the object they are kept with (the
// application's context): an orders screen built again after its page was left shows them in their fields again,
// to be saved, rather than the stored notes they were meant to replace.
class UnsavedNoteTexts : public QObject {
public:
    using QObject::QObject;

    // The texts kept with `owner`, made as its child on first use.
    static UnsavedNoteTexts &of(QObject &owner)
    {
        static const QString kName = QStringLiteral("unsavedNoteTexts");
        for (QObject *child : owner.children()) {
            if (auto *kept = dynamic_cast<UnsavedNoteTexts *>(child))
                return *kept;
        }
        auto *made = new UnsavedNoteTexts(&owner);
        made->setObjectName(kName);
        return *made;
    }

    void keep(qint64 orderId, const QString &text) { m_texts.insert(orderId, text); }
    void forget(qint64 orderId) { m_texts.remove(orderId); }
    std::optional<QString> text(qint64 orderId) const
    {
        const auto found = m_texts.constFind(orderId);
        return found == m_texts.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

private:
    QHash<qint64, QString> m_texts;
};

} // namespace quorvel::app
