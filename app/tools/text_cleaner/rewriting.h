#pragma once

#include "app/tools/text_cleaner/character_classes.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>

namespace quorvel::app::typography_rules {

// The buffer the next rewrite of a text writes into, one for each thread. The rules of one cleaning take turns between
// it and the text's own buffer instead of asking for a new one of the text's size each (and the system for its pages).
QString &rewriteBuffer();
// rewriteBuffer() emptied, with room for the rewrite of a text of `length` and some growth. Its room only grows while
// a cleaning runs: the steps, whichever way they write, take turns between two buffers without asking for new ones.
// Where the cleaning has no second buffer of its own yet, it takes one that an earlier cleaning left.
QString &rewriteBufferFor(qsizetype length);
// The buffers of a cleaning that ends, rewriteBuffer() and the text's own, left for the next cleaning on any thread,
// whose pages are then ready: the system gives a new buffer's pages one by one, at its first writes, and that costs a
// fresh cleaning about a fifth of its time. The program keeps two such buffers at most, of up to eight million
// characters each (a larger one is given back). Both texts are emptied.
void leaveBuffersForTheNextCleaning(QString &text);

// The text's own characters, for a rule that changes it in place: a text still shared with another (the text given to
// the cleaning, before any rule changed it) is first copied into rewriteBuffer() and takes its place, as a rewrite
// would, so that the cleaning keeps to its two buffers instead of asking the system for the pages of a third.
inline QChar *ownCharacters(QString &text)
{
    if (!text.isEmpty() && !text.isDetached()) {
        QString &copy = rewriteBufferFor(text.size());
        copy.append(text);
        text.swap(copy);
    }
    return text.data();
}

// The first line terminator of `run`, or a null character when it holds none or line breaks are not kept.
inline QChar keptBreak(QStringView run, bool keepBreaks)
{
    if (keepBreaks) {
        for (const QChar c : run)
            if (isLineTerminator(c))
                return c;
    }
    return QChar();
}

// A text being rewritten into rewriteBuffer(): the stretches the rule leaves as they are are copied whole, when the
// next change comes. When nothing changed, the text stays as it is and the buffer is not touched. The buffer is written
// through a pointer into room set aside for it: a rule of one mark repeated puts a character at every other place of
// a megabyte, and an append of the string's own checks each time would cost more than the rest of the rule.
class Rewriting {
public:
    explicit Rewriting(QString &text) : m_text(text), m_out(rewriteBuffer()) {}

    // The text up to `at` copied, and `c` put after it.
    void put(qsizetype at, QChar c)
    {
        copyUpTo(at);
        makeRoom(1);
        m_write[m_written++] = c;
    }
    // The text up to `at` copied, and the text from `at` to `to` left out.
    void skip(qsizetype at, qsizetype to)
    {
        if (to == at)
            return;
        copyUpTo(at);
        m_copied = to;
    }
    // The white space from `at` to `to` taken out as appendWithoutBlanks takes it: left out, or while line breaks are
    // kept and it holds one, its first line terminator in its place.
    void takeBlanks(qsizetype at, qsizetype to, bool keepBreaks)
    {
        if (to == at)
            return;
        const QChar kept = keptBreak(QStringView(m_text).sliced(at, to - at), keepBreaks);
        if (kept.isNull()) {
            skip(at, to);
        } else if (to - at > 1 || m_text.at(at) != kept) {
            put(at, kept);
            m_copied = to;
        }
    }
    // The rewritten text in place of the text.
    void finish()
    {
        if (!m_changed)
            return;
        copyUpTo(m_text.size());
        m_out.resize(m_written);
        m_text.swap(m_out);
    }

private:
    void copyUpTo(qsizetype at)
    {
        if (!m_changed) {
            m_changed = true;
            QString &out = rewriteBufferFor(m_text.size());
            out.resize(out.capacity());
            m_write = m_out.data();
        }
        const qsizetype length = at - m_copied;
        makeRoom(length);
        const QChar *from = m_text.constData() + m_copied;
        if (length <= 8) {
            for (qsizetype i = 0; i < length; ++i)
                m_write[m_written + i] = from[i];
        } else {
            std::memcpy(m_write + m_written, from, length * sizeof(QChar));
        }
        m_written += length;
        m_copied = at;
    }
    void makeRoom(qsizetype length)
    {
        if (m_written + length <= m_out.size())
            return;
        m_out.resize(std::max(m_out.size() * 2, m_written + length));
        m_write = m_out.data();
    }

    QString &m_text;
    QString &m_out;
    QChar *m_write = nullptr;
    qsizetype m_written = 0;
    qsizetype m_copied = 0;
    bool m_changed = false;
};

} // namespace quorvel::app::typography_rules
