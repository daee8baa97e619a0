#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QStringList>

#include <atomic>

namespace quorvel::tests {

// The data of a picture dragged in from another program, as Qt hands it to a target: the program's types are listed
// at once, their bytes are fetched from the program only when asked for, and the picture object
// ("application/x-qt-image") is offered beside any picture type and made by decoding those bytes, every time it is
// asked for. Counts every fetch of the picture, so a test can tell how often a drag read it and how often Qt decoded
// it.
class ForeignPictureDrop : public QMimeData {
public:
    static inline const QString kObjectType = QStringLiteral("application/x-qt-image");

    ForeignPictureDrop(QByteArray bytes, QString type) : m_bytes(std::move(bytes)), m_type(std::move(type)) {}

    // Fetches of the encoded bytes, and of the picture object (each one a decode).
    int byteFetches() const { return m_byteFetches; }
    int decodes() const { return m_decodes; }
    int fetches() const { return m_byteFetches + m_decodes; }

    bool hasFormat(const QString &type) const override { return formats().contains(type); }
    QStringList formats() const override { return {m_type, kObjectType}; }

protected:
    QVariant retrieveData(const QString &type, QMetaType wanted) const override
    {
        if (type == kObjectType) {
            ++m_decodes;
            return QImage::fromData(m_bytes);
        }
        if (type != m_type)
            return QVariant();
        Q_UNUSED(wanted);
        ++m_byteFetches;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    QString m_type;
    mutable std::atomic<int> m_byteFetches = 0;
    mutable std::atomic<int> m_decodes = 0;
};

} // namespace quorvel::tests
