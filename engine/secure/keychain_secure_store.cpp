#include "engine/secure/keychain_secure_store.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <qt6keychain/keychain.h>

#include <memory>

namespace quorvel::engine {

namespace {

// The job may still be delivering its finished signal when the awaiting coroutine ends.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <typename Job> using JobPtr = std::unique_ptr<Job, DeleteLater>;

template <typename Job> JobPtr<Job> makeJob(const QString &service, const QString &key)
{
    JobPtr<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

QString reason(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("the user denied access");
    case QKeychain::AccessDenied:
        return QStringLiteral("access denied");
    case QKeychain::NoBackendAvailable:
        return QStringLiteral("no keyring service is available");
    case QKeychain::NotImplemented:
        return QStringLiteral("not supported on this system");
    default:
        return job.errorString();
    }
}

// QtKeychain's messages describe the job, never the secret it carries.
QString failureText(const char *action, const QString &key, const QString &why)
{
    return QStringLiteral("cannot %1 \"%2\" in the keyring: %3").arg(QLatin1String(action), key, why);
}

SecureStoreError failure(const char *action, const QString &key, const QKeychain::Job &job)
{
    return SecureStoreError(failureText(action, key, reason(job)).toStdString());
}

bool isLockedError(QKeychain::Error error)
{
    return error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser;
}

// The Secret Service on the session bus, and how long its answer about locked entries is waited for.
const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kSecretsInterface = QStringLiteral("org.freedesktop.Secret.Service");
constexpr int kSearchTimeoutMs = 5000;

// Whether the Secret Service holds an entry of ours under the key in a locked keyring. A keyring whose unlock was
// dismissed hides its entries, and QtKeychain then reports the entry as missing; SearchItems names the locked
// entries apart and never asks for an unlock. The attributes are those QtKeychain stores its entries with. No
// Secret Service on the bus, or no answer: none is known.
QCoro::Task<bool> holdsLockedEntry(QString service, QString key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage search =
        QDBusMessage::createMethodCall(kSecretsName, kSecretsPath, kSecretsInterface, QStringLiteral("SearchItems"));
    const QMap<QString, QString> attributes{{QStringLiteral("user"), key}, {QStringLiteral("server"), service}};
    search << QVariant::fromValue(attributes);
    // Only a Secret Service that runs already is asked: none is started for the question.
    search.setAutoStartService(false);
    QDBusPendingCallWatcher watcher(bus.asyncCall(search, kSearchTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        co_return false;
    co_return !qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).isEmpty();
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError)
        co_return job->textData();
    if (isLockedError(error))
        throw SecureStoreLocked(failureText("read", key, reason(*job)).toStdString());
    if (error != QKeychain::EntryNotFound)
        throw failure("read", key, *job);
    // Missing, or only hidden in a keyring still locked: a locked store never answers that the key holds nothing.
    if (co_await holdsLockedEntry(m_service, key))
        throw SecureStoreLocked(failureText("read", key, QStringLiteral("the keyring is locked")).toStdString());
    co_return std::nullopt;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (isLockedError(job->error()))
        throw SecureStoreLocked(failureText("write", key, reason(*job)).toStdString());
    if (job->error() != QKeychain::NoError)
        throw failure("write", key, *job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (isLockedError(job->error()))
        throw SecureStoreLocked(failureText("remove", key, reason(*job)).toStdString());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure("remove", key, *job);
}

} // namespace quorvel::engine
