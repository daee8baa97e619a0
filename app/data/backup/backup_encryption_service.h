#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The password-protected backup container ("QVBK"): magic, version 1, then the salt, the nonce and the GCM tag,
// each behind a one-byte length, then the ciphertext to the end. The key is PBKDF2-HMAC-SHA256 of the password's
// UTF-8 bytes (150,000 iterations, 32 bytes); the cipher is AES-256-GCM without additional data.
//
// Stateless; the work runs on the thread pool while the caller awaits. Every failure is a BackupError.
class BackupEncryptionService {
public:
    static constexpr int kIterations = 150000;
    static constexpr int kSaltLength = 16;
    static constexpr int kNonceLength = 12;
    static constexpr int kTagLength = 16;
    static constexpr int kHeaderLength = 4 + 1 + 1 + kSaltLength + 1 + kNonceLength + 1 + kTagLength;

    // A new container of the data with a fresh random salt and nonce.
    static QCoro::Task<QByteArray> encryptBytes(QString password, QByteArray data);
    // The plaintext; the password comes last.
    static QCoro::Task<QByteArray> decryptBytes(QByteArray container, QString password);
    // The same, file to file, streamed through a small buffer. The container is written under a partial name and
    // moved into place once it is on the disk. A failed decryption removes the plaintext file, so nothing that did
    // not pass the check stays behind.
    static QCoro::Task<> encryptFile(QString password, QString plainPath, QString containerPath);
    static QCoro::Task<> decryptFile(QString containerPath, QString password, QString plainPath);
    // True when the bytes (a whole container or only its first bytes) start with the magic and version 1.
    static bool looksEncrypted(const QByteArray &bytes);

    // The container of the data under the given salt and nonce; encryptBytes draws them at random. Synchronous.
    static QByteArray seal(const QString &password, const QByteArray &data, const QByteArray &salt,
                           const QByteArray &nonce);
    // The plaintext of a container, synchronously.
    static QByteArray open(const QByteArray &container, const QString &password);
    // The file forms of seal and open, synchronously.
    static void sealFile(const QString &password, const QString &plainPath, const QString &containerPath,
                         const QByteArray &salt, const QByteArray &nonce);
    static void openFile(const QString &containerPath, const QString &password, const QString &plainPath);

private:
    static QByteArray deriveKey(const QString &password, const QByteArray &salt);
    // The one implementation behind all of the above: from the device's current position to its end.
    static void seal(const QString &password, QIODevice &plain, QIODevice &container, const QByteArray &salt,
                     const QByteArray &nonce);
    static void open(QIODevice &container, const QString &password, QIODevice &plain);
};

} // namespace quorvel::app
