#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorvel::tests {

// The data of a drop from another program as the platform hands it over: the bytes of each format, asked for when
// read. A plain QMimeData turns "text/uri-list" bytes into addresses as soon as they are set (and data() writes them
// out again, without their comment lines); the platform's drop data gives the bytes as sent, and QMimeData::urls()
// makes an address of every line only when it is called, as it does over a real drop. Counts the reads of its data
// (each one a transfer from the other program).
class PlatformDropData : public QMimeData {
public:
    PlatformDropData(const QString &format, const QByteArray &bytes) : m_format(format), m_bytes(bytes) {}

    int reads() const { return m_reads; }

    bool hasFormat(const QString &format) const override { return format == m_format; }
    QStringList formats() const override { return {m_format}; }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        if (format != m_format)
            return QVariant();
        ++m_reads;
        return QVariant(m_bytes);
    }

private:
    mutable int m_reads = 0;
    QString m_format;
    QByteArray m_bytes;
};

} // namespace quorvel::tests
