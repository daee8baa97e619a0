#include "app/data/backup/backup_encryption_service.h"

#include "app/data/backup/backup_error.h"
#include "app/data/backup/durable_files.h"
#include "app/data/storage/file_system_error.h"
#include "engine/platform/long_work.h"

#include <QBuffer>
#include <QFile>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <exception>
#include <memory>

namespace quorvel::app {

namespace {

const QByteArray kMagic = QByteArrayLiteral("QVBK");
constexpr char kVersion = 1;
constexpr int kKeyLength = 32;
// The piece of data encrypted or decrypted at a time.
constexpr qsizetype kChunk = 1 << 20;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A derived key that is wiped when it goes.
struct Key {
    QByteArray bytes;
    ~Key() { OPENSSL_cleanse(bytes.data(), size_t(bytes.size())); }
};

[[noreturn]] void fail(BackupError::Kind kind, const char *message)
{
    throw BackupError(kind, QString::fromLatin1(message));
}

void requirePassword(const QString &password)
{
    if (password.trimmed().isEmpty())
        fail(BackupError::Kind::InvalidArgument, "Password must not be empty");
}

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytesOf(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw std::bad_alloc();
    return context;
}

[[noreturn]] void failIo(const char *message, const QIODevice &device)
{
    // Called right after the read or write that failed. A file device that wrote part of a buffer before the drive
    // refused the rest records no reason ("Unknown error"): the system's error number of that refusal says it (a
    // full drive, above all), so that the user is told the cause.
    const int code = errno;
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    const QString path = file ? file->fileName() : QString();
    const QString recorded = device.errorString();
    if ((recorded.isEmpty() || recorded == QLatin1String("Unknown error")) && code > 0)
        FileSystemError::raise(QString::fromLatin1(message), path, code);
    throw FileSystemError(QString::fromLatin1(message), path, -1, recorded);
}

void writeAll(QIODevice &device, const char *data, qint64 size)
{
    if (device.write(data, size) != size)
        failIo("Cannot write the backup", device);
}

// Reads up to `size` bytes, fewer only at the end of the input.
qint64 readUpTo(QIODevice &device, char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 got = device.read(data + done, size - done);
        if (got < 0)
            failIo("Cannot read the backup", device);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Feeds the whole input through `update` in pieces, writing each piece's output as it comes (GCM is a stream
// mode: as many bytes out as in). One buffer is reused, so even a large database needs little memory.
template <typename Update> bool pump(EVP_CIPHER_CTX *context, QIODevice &input, QIODevice &output, Update update)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (true) {
        const qint64 got = readUpTo(input, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        int written = 0;
        if (update(context, bytesOf(buffer), &written, bytesOf(buffer), int(got)) != 1 || written != got)
            return false;
        writeAll(output, buffer.constData(), got);
        if (got < buffer.size())
            return true;
    }
}

// One length-prefixed field of the container's header.
QByteArray field(QIODevice &container, const char *name)
{
    char length = 0;
    if (readUpTo(container, &length, 1) != 1)
        throw BackupError(BackupError::Kind::OutOfRange,
                          QStringLiteral("Damaged backup: the %1 length is missing").arg(QLatin1String(name)));
    QByteArray value(static_cast<unsigned char>(length), Qt::Uninitialized);
    if (readUpTo(container, value.data(), value.size()) != value.size())
        throw BackupError(
            BackupError::Kind::OutOfRange,
            QStringLiteral("Damaged backup: the %1 runs past the end of the file").arg(QLatin1String(name)));
    return value;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(bytesOf(bytes), count) != 1)
        throw BackupError(BackupError::Kind::State, QStringLiteral("The system's random generator failed"));
    return bytes;
}

// The result of work done on the thread pool: QtConcurrent passes on only QExceptions, so errors travel here.
struct Outcome {
    QByteArray bytes;
    std::exception_ptr error;
};

template <typename Work> Outcome capture(Work work)
{
    try {
        return {work(), nullptr};
    } catch (...) {
        return {QByteArray(), std::current_exception()};
    }
}

QCoro::Task<QByteArray> settle(QFuture<Outcome> future)
{
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return outcome.bytes;
}

Outcome encryptNow(QString password, QByteArray data)
{
    return capture([&] {
        requirePassword(password);
        const QByteArray salt = randomBytes(BackupEncryptionService::kSaltLength);
        const QByteArray nonce = randomBytes(BackupEncryptionService::kNonceLength);
        return BackupEncryptionService::seal(password, data, salt, nonce);
    });
}

Outcome decryptNow(QByteArray container, QString password)
{
    return capture([&] { return BackupEncryptionService::open(container, password); });
}

Outcome encryptFileNow(QString password, QString plainPath, QString containerPath)
{
    return capture([&] {
        requirePassword(password);
        BackupEncryptionService::sealFile(password, plainPath, containerPath,
                                          randomBytes(BackupEncryptionService::kSaltLength),
                                          randomBytes(BackupEncryptionService::kNonceLength));
        return QByteArray();
    });
}

Outcome decryptFileNow(QString containerPath, QString password, QString plainPath)
{
    return capture([&] {
        BackupEncryptionService::openFile(containerPath, password, plainPath);
        return QByteArray();
    });
}

void openOrFail(QFile &file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw FileSystemError(QStringLiteral("Cannot open the file"), file.fileName(), -1, file.errorString());
}

} // namespace

QCoro::Task<QByteArray> BackupEncryptionService::encryptBytes(QString password, QByteArray data)
{
    return settle(QtConcurrent::run(engine::longWorkPool(), &encryptNow, std::move(password), std::move(data)));
}

QCoro::Task<QByteArray> BackupEncryptionService::decryptBytes(QByteArray container, QString password)
{
    return settle(QtConcurrent::run(engine::longWorkPool(), &decryptNow, std::move(container), std::move(password)));
}

QCoro::Task<> BackupEncryptionService::encryptFile(QString password, QString plainPath, QString containerPath)
{
    co_await settle(QtConcurrent::run(engine::longWorkPool(), &encryptFileNow, std::move(password),
                                      std::move(plainPath), std::move(containerPath)));
}

QCoro::Task<> BackupEncryptionService::decryptFile(QString containerPath, QString password, QString plainPath)
{
    co_await settle(QtConcurrent::run(engine::longWorkPool(), &decryptFileNow, std::move(containerPath),
                                      std::move(password), std::move(plainPath)));
}

bool BackupEncryptionService::looksEncrypted(const QByteArray &bytes)
{
    return bytes.size() >= kMagic.size() + 1 && bytes.startsWith(kMagic) && bytes.at(kMagic.size()) == kVersion;
}

QByteArray BackupEncryptionService::deriveKey(const QString &password, const QByteArray &salt)
{
    const QByteArray secret = password.toUtf8();
    QByteArray key(kKeyLength, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), bytesOf(salt), int(salt.size()),
                                     kIterations, EVP_sha256(), kKeyLength, bytesOf(key));
    if (ok != 1)
        throw BackupError(BackupError::Kind::State, QStringLiteral("The backup key could not be derived"));
    return key;
}

QByteArray BackupEncryptionService::seal(const QString &password, const QByteArray &data, const QByteArray &salt,
                                         const QByteArray &nonce)
{
    QBuffer plain;
    plain.setData(data);
    plain.open(QIODevice::ReadOnly);
    QByteArray container;
    container.reserve(kHeaderLength + data.size());
    QBuffer output(&container);
    output.open(QIODevice::ReadWrite);
    seal(password, plain, output, salt, nonce);
    output.close();
    return container;
}

QByteArray BackupEncryptionService::open(const QByteArray &container, const QString &password)
{
    QBuffer input;
    input.setData(container);
    input.open(QIODevice::ReadOnly);
    QByteArray plaintext;
    plaintext.reserve(container.size());
    QBuffer output(&plaintext);
    output.open(QIODevice::WriteOnly);
    try {
        open(input, password, output);
    } catch (...) {
        // Not a byte of unauthenticated plaintext leaves here.
        OPENSSL_cleanse(plaintext.data(), size_t(plaintext.size()));
        throw;
    }
    output.close();
    return plaintext;
}

void BackupEncryptionService::sealFile(const QString &password, const QString &plainPath, const QString &containerPath,
                                       const QByteArray &salt, const QByteArray &nonce)
{
    requirePassword(password);
    QFile plain(plainPath);
    openOrFail(plain, QIODevice::ReadOnly);
    // Written under a partial name and moved into place whole once it is on the disk.
    const QString partial = DurableFiles::partialPath(containerPath);
    try {
        QFile container(partial);
        openOrFail(container, QIODevice::ReadWrite | QIODevice::Truncate);
        seal(password, plain, container, salt, nonce);
        if (!container.flush())
            failIo("Cannot write the backup", container);
        container.close();
        DurableFiles::rename(partial, containerPath);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

void BackupEncryptionService::openFile(const QString &containerPath, const QString &password, const QString &plainPath)
{
    QFile container(containerPath);
    openOrFail(container, QIODevice::ReadOnly);
    QFile plain(plainPath);
    openOrFail(plain, QIODevice::WriteOnly | QIODevice::Truncate);
    try {
        open(container, password, plain);
        if (!plain.flush())
            failIo("Cannot write the backup", plain);
    } catch (...) {
        // What was decrypted before the check failed is removed with the file.
        plain.resize(0);
        plain.close();
        QFile::remove(plainPath);
        throw;
    }
}

void BackupEncryptionService::seal(const QString &password, QIODevice &plain, QIODevice &container,
                                   const QByteArray &salt, const QByteArray &nonce)
{
    requirePassword(password);
    const Key key{deriveKey(password, salt)};
    CipherContext context = newContext();
    QByteArray header;
    header.append(kMagic).append(kVersion);
    header.append(char(salt.size())).append(salt);
    header.append(char(nonce.size())).append(nonce);
    header.append(char(kTagLength));
    const qint64 tagOffset = container.pos() + header.size();
    // The tag is known only at the end: its place is kept and filled in last.
    header.append(QByteArray(kTagLength, '\0'));
    writeAll(container, header.constData(), header.size());
    unsigned char tag[kTagLength];
    unsigned char tail[16];
    int finalLength = 0;
    const bool done = EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1 &&
                      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key.bytes), bytesOf(nonce)) == 1 &&
                      pump(context.get(), plain, container, &EVP_EncryptUpdate) &&
                      EVP_EncryptFinal_ex(context.get(), tail, &finalLength) == 1 && finalLength == 0 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, tag) == 1;
    if (!done)
        throw BackupError(BackupError::Kind::State, QStringLiteral("The backup could not be encrypted"));
    const qint64 end = container.pos();
    if (!container.seek(tagOffset))
        failIo("Cannot write the backup", container);
    writeAll(container, reinterpret_cast<const char *>(tag), kTagLength);
    if (!container.seek(end))
        failIo("Cannot write the backup", container);
}

void BackupEncryptionService::open(QIODevice &container, const QString &password, QIODevice &plain)
{
    QByteArray start(kMagic.size() + 1, Qt::Uninitialized);
    start.resize(readUpTo(container, start.data(), start.size()));
    if (!looksEncrypted(start))
        fail(BackupError::Kind::Format, "Not an encrypted Quorvel backup");
    requirePassword(password);
    const QByteArray salt = field(container, "salt");
    const QByteArray nonce = field(container, "nonce");
    QByteArray tag = field(container, "tag");
    // Only the full 16-byte tag is checked; a shortened tag would weaken the check.
    if (tag.size() != kTagLength || nonce.isEmpty())
        fail(BackupError::Kind::Authentication, "Wrong password or damaged backup");

    const Key key{deriveKey(password, salt)};
    CipherContext context = newContext();
    unsigned char tail[16];
    int finalLength = 0;
    const bool ready = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                       EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1 &&
                       EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key.bytes), bytesOf(nonce)) == 1;
    const bool authentic = ready && pump(context.get(), container, plain, &EVP_DecryptUpdate) &&
                           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tag.size()), tag.data()) == 1 &&
                           EVP_DecryptFinal_ex(context.get(), tail, &finalLength) == 1;
    if (!authentic)
        fail(BackupError::Kind::Authentication, "Wrong password or damaged backup");
}

} // namespace quorvel::app
