#pragma once

#include <QChar>
#include <QList>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace quorvel::app::typography_rules {

// The endings of a list (of file names, of web addresses), matched in either case: each is of ASCII letters and digits,
// two to eight of them, kept as one number (a byte a character, in lower case) in a sorted list.
class EndingSet {
public:
    explicit EndingSet(const QStringList &endings)
    {
        for (const QString &ending : endings) {
            const std::optional<quint64> key = keyOf(ending);
            Q_ASSERT(key && ending.size() >= kShortest);
            if (key)
                m_keys.append(*key);
        }
        std::sort(m_keys.begin(), m_keys.end());
    }
    bool contains(QStringView word) const
    {
        if (word.size() < kShortest)
            return false;
        const std::optional<quint64> key = keyOf(word);
        return key && std::binary_search(m_keys.cbegin(), m_keys.cend(), *key);
    }

private:
    static constexpr qsizetype kShortest = 2;
    static constexpr qsizetype kLongest = 8;

    static std::optional<quint64> keyOf(QStringView ending)
    {
        if (ending.isEmpty() || ending.size() > kLongest)
            return std::nullopt;
        quint64 key = 0;
        for (const QChar c : ending) {
            char16_t u = c.unicode();
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u - 'A' + 'a');
            if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
                return std::nullopt;
            key = key << 8 | u;
        }
        return key;
    }

    QVarLengthArray<quint64, 128> m_keys;
};

// The end of the run of word characters ([a-zA-Z0-9_]) from `at`.

} // namespace quorvel::app::typography_rules
