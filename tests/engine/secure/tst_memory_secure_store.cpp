#include "engine/secure/keychain_secure_store.h"
#include "engine/secure/memory_secure_store.h"
#include "tests/support/test_environment.h"

#include <QCoroTask>

using quorvel::engine::KeychainSecureStore;
using quorvel::engine::MemorySecureStore;
using quorvel::engine::SecureStore;
using quorvel::engine::SecureStoreError;
using quorvel::engine::SecureStoreLocked;

namespace {

// The message of the SecureStoreError the task throws, or nothing. (QCoro::waitFor never returns when the awaited
// task throws, so the exception is caught inside a coroutine of our own.)
QCoro::Task<std::optional<QString>> errorOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const SecureStoreError &error) {
        co_return QString::fromStdString(error.what());
    }
    co_return std::nullopt;
}

} // namespace

class TestMemorySecureStore : public QObject {
    Q_OBJECT

private slots:
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void missingKeyReadsAsNothing();
    void removeForgetsTheKey();
    void injectedFailureThrowsOnceAndChangesNothing_data();
    void injectedFailureThrowsOnceAndChangesNothing();
    void lockedOrFailingStoreThrowsUntilCleared_data();
    void lockedOrFailingStoreThrowsUntilCleared();
    void instanceIsTheKeychainUnlessReplaced();
};

void TestMemorySecureStore::writtenValueReadsBack_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("empty") << QString();
    QTest::newRow("Polish and symbols") << QStringLiteral("hasło: Żółw!@#\"',;\n");
    QTest::newRow("long") << QString(4096, QLatin1Char('x'));
}

void TestMemorySecureStore::writtenValueReadsBack()
{
    QFETCH(QString, value);
    MemorySecureStore store;

    QCoro::waitFor(store.write(QStringLiteral("backup_password"), QStringLiteral("old")));
    QCoro::waitFor(store.write(QStringLiteral("backup_password"), value));
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("backup_password"))), std::optional<QString>(value));
    QVERIFY(!QCoro::waitFor(store.read(QStringLiteral("Backup_Password"))));
}

void TestMemorySecureStore::missingKeyReadsAsNothing()
{
    MemorySecureStore store;
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("backup_password"))), std::nullopt);
}

void TestMemorySecureStore::removeForgetsTheKey()
{
    MemorySecureStore store;
    QCoro::waitFor(store.write(QStringLiteral("backup_password"), QStringLiteral("secret")));
    QCoro::waitFor(store.write(QStringLiteral("api_token"), QStringLiteral("token")));

    QCoro::waitFor(store.remove(QStringLiteral("backup_password")));
    QCoro::waitFor(store.remove(QStringLiteral("never_written")));
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("backup_password"))), std::nullopt);
    QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("api_token"))), std::optional<QString>(QStringLiteral("token")));
}

void TestMemorySecureStore::injectedFailureThrowsOnceAndChangesNothing_data()
{
    QTest::addColumn<QString>("operation");

    QTest::newRow("read") << QStringLiteral("read");
    QTest::newRow("write") << QStringLiteral("write");
    QTest::newRow("remove") << QStringLiteral("remove");
}

void TestMemorySecureStore::injectedFailureThrowsOnceAndChangesNothing()
{
    QFETCH(QString, operation);
    MemorySecureStore store;
    SecureStore &secure = store;
    const QString key = QStringLiteral("backup_password");
    QCoro::waitFor(secure.write(key, QStringLiteral("kept")));

    const auto call = [&]() -> QCoro::Task<> {
        if (operation == QLatin1String("read"))
            co_await secure.read(key);
        else if (operation == QLatin1String("write"))
            co_await secure.write(key, QStringLiteral("replaced"));
        else
            co_await secure.remove(key);
    };

    store.failNextCall(QStringLiteral("keyring locked"));
    QCOMPARE(QCoro::waitFor(errorOf(call())), std::optional<QString>(QStringLiteral("keyring locked")));
    QCOMPARE(QCoro::waitFor(secure.read(key)), std::optional<QString>(QStringLiteral("kept")));
    QCOMPARE(QCoro::waitFor(errorOf(call())), std::nullopt);
}

void TestMemorySecureStore::lockedOrFailingStoreThrowsUntilCleared_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("locked"); // else failing always

    for (const char *operation : {"read", "write", "remove"}) {
        QTest::addRow("locked, %s", operation) << QString::fromLatin1(operation) << true;
        QTest::addRow("failing, %s", operation) << QString::fromLatin1(operation) << false;
    }
}

// A locked store (its unlock dismissed) throws SecureStoreLocked, never "nothing stored", on every call; a failing
// one throws its message on every call; neither changes what it holds, and both work again once cleared.
void TestMemorySecureStore::lockedOrFailingStoreThrowsUntilCleared()
{
    QFETCH(QString, operation);
    QFETCH(bool, locked);
    MemorySecureStore store;
    SecureStore &secure = store;
    const QString key = QStringLiteral("backup_password");
    QCoro::waitFor(secure.write(key, QStringLiteral("kept")));

    const auto call = [&]() -> QCoro::Task<QString> {
        try {
            if (operation == QLatin1String("read"))
                co_await secure.read(key);
            else if (operation == QLatin1String("write"))
                co_await secure.write(key, QStringLiteral("replaced"));
            else
                co_await secure.remove(key);
        } catch (const SecureStoreLocked &) {
            co_return QStringLiteral("locked");
        } catch (const SecureStoreError &error) {
            co_return QString::fromStdString(error.what());
        }
        co_return QStringLiteral("done");
    };

    if (locked)
        store.setLocked(true);
    else
        store.failAlways(QStringLiteral("no keyring"));
    const QString refused = locked ? QStringLiteral("locked") : QStringLiteral("no keyring");
    QCOMPARE(QCoro::waitFor(call()), refused);
    QCOMPARE(QCoro::waitFor(call()), refused);
    QCOMPARE(store.entries().value(key), QStringLiteral("kept"));

    store.setLocked(false);
    store.failAlways(std::nullopt);
    QCOMPARE(QCoro::waitFor(call()), QStringLiteral("done"));
}

void TestMemorySecureStore::instanceIsTheKeychainUnlessReplaced()
{
    QVERIFY(dynamic_cast<KeychainSecureStore *>(&SecureStore::instance()));
    MemorySecureStore memory;
    SecureStore::setInstance(&memory);
    QCOMPARE(&SecureStore::instance(), &memory);
    SecureStore::setInstance(nullptr);
    QVERIFY(dynamic_cast<KeychainSecureStore *>(&SecureStore::instance()));
}

QUORVEL_TEST_MAIN(TestMemorySecureStore)

#include "tst_memory_secure_store.moc"
