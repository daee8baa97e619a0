#include "app/data/backup_encryption_service.h"

#include "app/data/backup_error.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <exception>
#include <memory>

namespace quorvel::app {

namespace {

const QByteArray kMagic = QByteArrayLiteral("QVBK");
constexpr char kVersion = 1;
constexpr int kKeyLength = 32;
// EVP takes int lengths: larger inputs go through in pieces.
constexpr qsizetype kChunk = 1 << 24;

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

// Runs `update` over the input in pieces EVP accepts, writing as many bytes (GCM is a stream mode). The output is
// written in place, so a large database is not copied once more.
template <typename Update>
bool transform(EVP_CIPHER_CTX *context, const unsigned char *input, qsizetype size, unsigned char *output,
               Update update)
{
    qsizetype done = 0;
    while (done < size) {
        const int piece = int(std::min(kChunk, size - done));
        int written = 0;
        if (update(context, output + done, &written, input + done, piece) != 1 || written != piece)
            return false;
        done += piece;
    }
    return true;
}

// The fields of a container, cut out as the length bytes say.
struct Fields {
    QByteArray salt;
    QByteArray nonce;
    QByteArray tag;
    qsizetype ciphertextOffset = 0;
};

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    QByteArray field(const char *name)
    {
        if (m_position >= m_bytes.size())
            throw BackupError(BackupError::Kind::OutOfRange,
                              QStringLiteral("Damaged backup: the %1 length is missing").arg(QLatin1String(name)));
        const int length = static_cast<unsigned char>(m_bytes.at(m_position++));
        if (length > m_bytes.size() - m_position)
            throw BackupError(
                BackupError::Kind::OutOfRange,
                QStringLiteral("Damaged backup: the %1 runs past the end of the file").arg(QLatin1String(name)));
        const QByteArray value = m_bytes.mid(m_position, length);
        m_position += length;
        return value;
    }

    qsizetype position() const { return m_position; }
    void skip(qsizetype count) { m_position += count; }

private:
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

Fields cutFields(const QByteArray &container)
{
    Reader reader(container);
    reader.skip(kMagic.size() + 1);
    Fields fields;
    fields.salt = reader.field("salt");
    fields.nonce = reader.field("nonce");
    fields.tag = reader.field("tag");
    fields.ciphertextOffset = reader.position();
    return fields;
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

} // namespace

QCoro::Task<QByteArray> BackupEncryptionService::encryptBytes(QString password, QByteArray data)
{
    return settle(QtConcurrent::run(&encryptNow, std::move(password), std::move(data)));
}

QCoro::Task<QByteArray> BackupEncryptionService::decryptBytes(QByteArray container, QString password)
{
    return settle(QtConcurrent::run(&decryptNow, std::move(container), std::move(password)));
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
    requirePassword(password);
    const Key key{deriveKey(password, salt)};
    CipherContext context = newContext();
    QByteArray container;
    container.reserve(kMagic.size() + 4 + salt.size() + nonce.size() + kTagLength + data.size());
    container.append(kMagic).append(kVersion);
    container.append(char(salt.size())).append(salt);
    container.append(char(nonce.size())).append(nonce);
    container.append(char(kTagLength));
    const qsizetype tagOffset = container.size();
    container.resize(tagOffset + kTagLength + data.size());
    unsigned char *tag = bytesOf(container) + tagOffset;
    int finalLength = 0;
    const bool done = EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1 &&
                      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key.bytes), bytesOf(nonce)) == 1 &&
                      transform(context.get(), bytesOf(data), data.size(), tag + kTagLength, &EVP_EncryptUpdate) &&
                      EVP_EncryptFinal_ex(context.get(), tag + kTagLength + data.size(), &finalLength) == 1 &&
                      finalLength == 0 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, tag) == 1;
    if (!done)
        throw BackupError(BackupError::Kind::State, QStringLiteral("The backup could not be encrypted"));
    return container;
}

QByteArray BackupEncryptionService::open(const QByteArray &container, const QString &password)
{
    if (!looksEncrypted(container))
        fail(BackupError::Kind::Format, "Not an encrypted Quorvel backup");
    requirePassword(password);
    const Fields fields = cutFields(container);
    // Only the full 16-byte tag is checked; a shortened tag would weaken the check.
    if (fields.tag.size() != kTagLength || fields.nonce.isEmpty())
        fail(BackupError::Kind::Authentication, "Wrong password or damaged backup");

    const Key key{deriveKey(password, fields.salt)};
    CipherContext context = newContext();
    const qsizetype size = container.size() - fields.ciphertextOffset;
    QByteArray plaintext(size, Qt::Uninitialized);
    QByteArray tag = fields.tag;
    int finalLength = 0;
    const bool ready =
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(fields.nonce.size()), nullptr) == 1 &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key.bytes), bytesOf(fields.nonce)) == 1;
    const bool authentic = ready &&
                           transform(context.get(), bytesOf(container) + fields.ciphertextOffset, size,
                                     bytesOf(plaintext), &EVP_DecryptUpdate) &&
                           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tag.size()), tag.data()) == 1 &&
                           EVP_DecryptFinal_ex(context.get(), bytesOf(plaintext) + plaintext.size(), &finalLength) == 1;
    if (!authentic) {
        // Not a byte of unauthenticated plaintext leaves here.
        OPENSSL_cleanse(plaintext.data(), size_t(plaintext.size()));
        fail(BackupError::Kind::Authentication, "Wrong password or damaged backup");
    }
    return plaintext;
}

} // namespace quorvel::app
