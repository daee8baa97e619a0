#include "engine/prefs/preference_writer.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <bit>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

using quorvel::engine::Preferences;
using quorvel::engine::PreferenceWriter;
using quorvel::tests::await;

namespace {

const QStringList kTypes = {QStringLiteral("bool"), QStringLiteral("int"), QStringLiteral("double"),
                            QStringLiteral("string"), QStringLiteral("list")};

bool store(Preferences &prefs, const QString &type, const QString &key, const QVariant &value)
{
    if (type == QLatin1String("bool"))
        return prefs.setBool(key, value.toBool());
    if (type == QLatin1String("int"))
        return prefs.setInt(key, value.toInt());
    if (type == QLatin1String("double"))
        return prefs.setDouble(key, value.toDouble());
    if (type == QLatin1String("string"))
        return prefs.setString(key, value.toString());
    return prefs.setStringList(key, value.toStringList());
}

template <typename T> std::optional<QVariant> wrap(const std::optional<T> &value)
{
    return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
}

std::optional<QVariant> load(const Preferences &prefs, const QString &type, const QString &key)
{
    if (type == QLatin1String("bool"))
        return wrap(prefs.getBool(key));
    if (type == QLatin1String("int"))
        return wrap(prefs.getInt(key));
    if (type == QLatin1String("double"))
        return wrap(prefs.getDouble(key));
    if (type == QLatin1String("string"))
        return wrap(prefs.getString(key));
    return wrap(prefs.getStringList(key));
}

// Doubles must come back bit for bit, not merely close.
bool sameValue(const QVariant &read, const QVariant &written)
{
    if (written.typeId() == QMetaType::Double)
        return std::bit_cast<quint64>(read.toDouble()) == std::bit_cast<quint64>(written.toDouble());
    return read == written;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void init();

    void valueReadsBackOnlyAsItsType_data();
    void valueReadsBackOnlyAsItsType();
    void absentKeyIsNotFalsy();
    void unparsableValueReadsAsAbsent_data();
    void unparsableValueReadsAsAbsent();
    void keysKeepTheirSpelling_data();
    void keysKeepTheirSpelling();
    void keyWithSlashIsRefused_data();
    void keyWithSlashIsRefused();
    void removeAndClearReachTheFile();
    void unwritableFileReportsFailure_data();
    void unwritableFileReportsFailure();
    void malformedFileIsRewritten();
    void fileThatIsNoFileIsSetAsideUnread_data();
    void fileThatIsNoFileIsSetAsideUnread();
    void changedIsEmittedForNewValuesOnly();
    void groupsOfValuesAreWrittenAtOnce();
    void stringsAndRemovalsAreWrittenAtOnce();
    void instanceLivesInTheConfigFolder();
    void leftoverLockDelaysNoWrite_data();
    void leftoverLockDelaysNoWrite();
    void writeWaitsForALiveLockWithoutHoldingTheCaller();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A copy of the file once its writes are done, read by a new object: what is on disk, not what a QSettings
    // cache remembers.
    std::unique_ptr<Preferences> reopenCopy(Preferences &prefs);

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_copies = 0;
};

void TestPreferences::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<Preferences> TestPreferences::reopenCopy(Preferences &prefs)
{
    if (!await(prefs.flush()))
        qFatal("the preference file was not written");
    const QString copy = path(QStringLiteral("copy%1.ini").arg(++m_copies));
    if (!QFile::copy(prefs.filePath(), copy))
        qFatal("cannot copy the preference file");
    return std::make_unique<Preferences>(copy);
}

void TestPreferences::valueReadsBackOnlyAsItsType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("bool false") << "bool" << QVariant(false);
    QTest::newRow("bool true") << "bool" << QVariant(true);
    QTest::newRow("int 0") << "int" << QVariant(0);
    QTest::newRow("int min") << "int" << QVariant(std::numeric_limits<int>::min());
    QTest::newRow("int max") << "int" << QVariant(std::numeric_limits<int>::max());
    QTest::newRow("double 0") << "double" << QVariant(0.0);
    QTest::newRow("double 0.1") << "double" << QVariant(0.1);
    QTest::newRow("double 1/3") << "double" << QVariant(1.0 / 3.0);
    QTest::newRow("double max") << "double" << QVariant(std::numeric_limits<double>::max());
    QTest::newRow("double tiny negative") << "double" << QVariant(-std::numeric_limits<double>::denorm_min());
    QTest::newRow("string empty") << "string" << QVariant(QString());
    QTest::newRow("string true") << "string" << QVariant(QStringLiteral("true"));
    QTest::newRow("string with ini syntax") << "string" << QVariant(QStringLiteral("a, b; c = \"d\" [General] #e \\f"));
    QTest::newRow("string like a QSettings variant")
        << "string" << QVariant(QStringLiteral("@Variant(\\0\\0\\0\\x7f)"));
    QTest::newRow("string like a list") << "string" << QVariant(QStringLiteral("list:[\"a\"]"));
    QTest::newRow("string lines and spaces") << "string" << QVariant(QStringLiteral("  line 1\nline 2\t "));
    QTest::newRow("string Polish and emoji") << "string" << QVariant(QStringLiteral("Zażółć gęślą jaźń 🎨"));
    QTest::newRow("list empty") << "list" << QVariant(QStringList());
    QTest::newRow("list one") << "list" << QVariant(QStringList{QStringLiteral("pl")});
    QTest::newRow("list one empty") << "list" << QVariant(QStringList{QString()});
    QTest::newRow("list with separators")
        << "list"
        << QVariant(QStringList{QStringLiteral("a,b"), QStringLiteral("\"quoted\""), QString(), QStringLiteral("x;y"),
                                QStringLiteral("[\"json\"]")});
    QTest::newRow("list Polish") << "list" << QVariant(QStringList{QStringLiteral("Łódź"), QStringLiteral("Kraków")});
}

void TestPreferences::valueReadsBackOnlyAsItsType()
{
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    const QString key = QStringLiteral("selectedValue");

    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(store(prefs, type, key, value));
    const std::unique_ptr<Preferences> fromDisk = reopenCopy(prefs);

    for (const Preferences *reader : {&prefs, fromDisk.get()}) {
        const std::optional<QVariant> read = load(*reader, type, key);
        QVERIFY(read);
        QVERIFY2(sameValue(*read, value), qPrintable(read->toString()));
        for (const QString &other : kTypes) {
            if (other != type)
                QVERIFY2(!load(*reader, other, key), qPrintable(other));
        }
    }
}

void TestPreferences::absentKeyIsNotFalsy()
{
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(prefs.setString(QStringLiteral("other"), QString()));

    QVERIFY(!prefs.contains(QStringLiteral("missing")));
    for (const QString &type : kTypes)
        QVERIFY2(!load(prefs, type, QStringLiteral("missing")), qPrintable(type));
}

void TestPreferences::unparsableValueReadsAsAbsent_data()
{
    QTest::addColumn<QByteArray>("iniValue");
    QTest::addColumn<QString>("type");

    QTest::newRow("untagged text as bool") << QByteArray("abc") << "bool";
    QTest::newRow("untagged true as bool") << QByteArray("true") << "bool";
    QTest::newRow("untagged text as string") << QByteArray("abc") << "string";
    QTest::newRow("bool abc") << QByteArray("bool:abc") << "bool";
    QTest::newRow("bool 1") << QByteArray("bool:1") << "bool";
    QTest::newRow("bool empty") << QByteArray("bool:") << "bool";
    QTest::newRow("int fraction") << QByteArray("int:1.5") << "int";
    QTest::newRow("int overflow") << QByteArray("int:99999999999") << "int";
    QTest::newRow("int empty") << QByteArray("int:") << "int";
    QTest::newRow("double text") << QByteArray("double:abc") << "double";
    QTest::newRow("list not json") << QByteArray("list:a,b") << "list";
    QTest::newRow("list json object") << QByteArray("\"list:{\\\"a\\\":\\\"b\\\"}\"") << "list";
    QTest::newRow("list of numbers") << QByteArray("\"list:[1,2]\"") << "list";
    QTest::newRow("list with null") << QByteArray("\"list:[\\\"a\\\",null]\"") << "list";
    QTest::newRow("unquoted comma list") << QByteArray("string:a,b") << "string";
}

void TestPreferences::unparsableValueReadsAsAbsent()
{
    QFETCH(QByteArray, iniValue);
    QFETCH(QString, type);
    const QString file = path(QStringLiteral("preferences.ini"));
    writeFile(file, "[General]\nkey=" + iniValue + "\n");

    const Preferences prefs(file);
    QVERIFY(prefs.contains(QStringLiteral("key")));
    QVERIFY(!load(prefs, type, QStringLiteral("key")));
}

void TestPreferences::keysKeepTheirSpelling_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("snake case") << QStringLiteral("selected_language");
    QTest::newRow("camel case") << QStringLiteral("selectedClientId");
    QTest::newRow("upper case") << QStringLiteral("LAST_BACKUP");
    QTest::newRow("ini section name") << QStringLiteral("General");
    QTest::newRow("spaces and dots") << QStringLiteral("window size.v2");
    QTest::newRow("ini syntax") << QStringLiteral("a;b=c[d]#e\\f");
    QTest::newRow("Polish") << QStringLiteral("ostatni_użytkownik");
}

void TestPreferences::keysKeepTheirSpelling()
{
    QFETCH(QString, key);
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(prefs.setInt(key, 7));

    const std::unique_ptr<Preferences> fromDisk = reopenCopy(prefs);
    QCOMPARE(fromDisk->keys(), QStringList{key});
    QVERIFY(fromDisk->contains(key));
    QCOMPARE(fromDisk->getInt(key), std::optional<int>(7));
    QVERIFY(!fromDisk->contains(key.toLower() == key ? key.toUpper() : key.toLower()));
}

void TestPreferences::keyWithSlashIsRefused_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("empty") << QString();
    QTest::newRow("inner slash") << QStringLiteral("clients/selected");
    QTest::newRow("leading slash") << QStringLiteral("/selected");
}

void TestPreferences::keyWithSlashIsRefused()
{
    QFETCH(QString, key);
    Preferences prefs(path(QStringLiteral("preferences.ini")));

    QVERIFY(!prefs.setString(key, QStringLiteral("x")));
    QVERIFY(!prefs.contains(key));
    QVERIFY(!prefs.getString(key));
    QVERIFY(prefs.keys().isEmpty());
}

void TestPreferences::removeAndClearReachTheFile()
{
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(prefs.setBool(QStringLiteral("sound"), false));
    QVERIFY(prefs.setString(QStringLiteral("selected_language"), QStringLiteral("pl")));
    QVERIFY(prefs.remove(QStringLiteral("sound")));
    QVERIFY(prefs.remove(QStringLiteral("never_set")));

    std::unique_ptr<Preferences> fromDisk = reopenCopy(prefs);
    QCOMPARE(fromDisk->keys(), QStringList{QStringLiteral("selected_language")});
    QVERIFY(!fromDisk->getBool(QStringLiteral("sound")));

    QVERIFY(prefs.clear());
    fromDisk = reopenCopy(prefs);
    QVERIFY(fromDisk->keys().isEmpty());
    QVERIFY(!fromDisk->getString(QStringLiteral("selected_language")));
}

void TestPreferences::unwritableFileReportsFailure_data()
{
    QTest::addColumn<QString>("obstacle");

    // Root writes into read-only files, so the first two put a file system entry of the wrong kind in the way.
    QTest::newRow("file where its folder should be") << QStringLiteral("file");
    QTest::newRow("folder where the file should be") << QStringLiteral("folder");
    // A file that turned malformed since it was read: QSettings then reports a format error, not the access error.
    QTest::newRow("read-only malformed file") << QStringLiteral("read-only");
}

void TestPreferences::unwritableFileReportsFailure()
{
    QFETCH(QString, obstacle);
    const QString blocker = path(QStringLiteral("blocker"));
    const QString file = obstacle == QLatin1String("file") ? blocker + QStringLiteral("/preferences.ini") : blocker;
    if (obstacle == QLatin1String("file"))
        writeFile(blocker, "not a folder");

    Preferences prefs(file);
    // Put there after the file was read: a folder found at the start is set aside as no preference file.
    if (obstacle == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(blocker));
    if (obstacle == QLatin1String("read-only")) {
        if (geteuid() == 0)
            QSKIP("root writes into read-only files");
        writeFile(blocker, "[General\nselected_language=string:pl\n");
        QVERIFY(QFile::setPermissions(blocker, QFileDevice::ReadOwner));
    }

    // Each change reads back at once; the file's refusal is told by flush.
    QVERIFY(prefs.setBool(QStringLiteral("b"), true));
    QVERIFY(!await(prefs.flush()));
    QVERIFY(prefs.setInt(QStringLiteral("i"), 1));
    QVERIFY(prefs.setDouble(QStringLiteral("d"), 1.5));
    QVERIFY(prefs.setString(QStringLiteral("s"), QStringLiteral("x")));
    QVERIFY(prefs.setStringList(QStringLiteral("l"), {QStringLiteral("x")}));
    QCOMPARE(prefs.getString(QStringLiteral("s")), std::optional(QStringLiteral("x")));
    QVERIFY(!await(prefs.flush()));
    QVERIFY(prefs.remove(QStringLiteral("b")));
    QVERIFY(!await(prefs.flush()));

    // Once the obstacle is gone, the next change is written with the ones that were not.
    if (obstacle == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(blocker));
    else if (obstacle == QLatin1String("file"))
        QVERIFY(QFile::remove(blocker));
    else
        QVERIFY(QFile::setPermissions(blocker, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(prefs.setString(QStringLiteral("selected_language"), QStringLiteral("en")));
    QVERIFY(await(prefs.flush()));
    const std::unique_ptr<Preferences> fromDisk = reopenCopy(prefs);
    QCOMPARE(fromDisk->keys(), (QStringList{QStringLiteral("d"), QStringLiteral("i"), QStringLiteral("l"),
                                            QStringLiteral("s"), QStringLiteral("selected_language")}));
    QCOMPARE(fromDisk->getDouble(QStringLiteral("d")), std::optional(1.5));
    QCOMPARE(fromDisk->getString(QStringLiteral("selected_language")), std::optional<QString>(QStringLiteral("en")));
}

void TestPreferences::malformedFileIsRewritten()
{
    const QString file = path(QStringLiteral("preferences.ini"));
    Preferences prefs(file);
    writeFile(file, "[General\nselected_language=string:pl\n");

    QVERIFY(prefs.setBool(QStringLiteral("sound"), true));
    const std::unique_ptr<Preferences> fromDisk = reopenCopy(prefs);
    QCOMPARE(fromDisk->getBool(QStringLiteral("sound")), std::optional<bool>(true));
}

// A named pipe (or a folder) at the preference file's name is never opened: reading it would wait until someone
// wrote into the pipe. It is set aside as a damaged file is, the preferences start empty, and the next change makes
// a file of its own.
void TestPreferences::fileThatIsNoFileIsSetAsideUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("folder") << "folder";
}

void TestPreferences::fileThatIsNoFileIsSetAsideUnread()
{
    QFETCH(QString, kind);
    const QString file = path(QStringLiteral("preferences.ini"));
    if (kind == QLatin1String("pipe"))
        QVERIFY(!quorvel::tests::makeNamedPipe(file).isEmpty());
    else
        QVERIFY(QDir().mkdir(file));

    // Read on a thread of its own, so that a read that waits on the pipe fails the test instead of hanging it.
    QThreadPool pool;
    QFuture<std::pair<QStringList, std::optional<bool>>> reading = QtConcurrent::run(&pool, [file] {
        const Preferences prefs(file);
        return std::pair(prefs.keys(), Preferences::readBool(file, QStringLiteral("sound")));
    });
    const auto release = qScopeGuard([&file, &reading] {
        if (reading.isFinished())
            return;
        // A writer that comes and goes lets a waiting open and read end.
        const int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        reading.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(reading.isFinished(), 5000);
    QCOMPARE(reading.result().first, QStringList());
    QCOMPARE(reading.result().second, std::nullopt);
    const QStringList aside =
        QDir(m_dir->path()).entryList({QStringLiteral("preferences.ini.damaged-*")}, QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);

    Preferences prefs(file);
    QVERIFY(prefs.setBool(QStringLiteral("sound"), true));
    QVERIFY(await(prefs.flush()));
    QVERIFY(QFileInfo(file).isFile());
    QCOMPARE(Preferences::readBool(file, QStringLiteral("sound")), std::optional(true));
}

void TestPreferences::changedIsEmittedForNewValuesOnly()
{
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QSignalSpy spy(&prefs, &Preferences::changed);
    const QString key = QStringLiteral("selectedClientId");

    QVERIFY(prefs.setInt(key, 3));
    QCOMPARE(spy.takeFirst().value(0).toString(), key);
    QVERIFY(prefs.setInt(key, 3));
    QVERIFY(spy.isEmpty());
    QVERIFY(prefs.setString(key, QStringLiteral("3")));
    QCOMPARE(spy.takeFirst().value(0).toString(), key);
    QVERIFY(prefs.remove(key));
    QCOMPARE(spy.takeFirst().value(0).toString(), key);
    QVERIFY(prefs.remove(key));
    QVERIFY(spy.isEmpty());
}

// A group of values reads back like single writes, tells of the keys that changed, and refuses a bad key whole.
void TestPreferences::groupsOfValuesAreWrittenAtOnce()
{
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(prefs.setBool(QStringLiteral("b"), true));
    QSignalSpy spy(&prefs, &Preferences::changed);
    QVERIFY(prefs.setBools({{QStringLiteral("a"), true}, {QStringLiteral("b"), true}, {QStringLiteral("c"), false}}));
    QCOMPARE(spy.size(), 2);
    const auto copy = reopenCopy(prefs);
    QCOMPARE(copy->getBool(QStringLiteral("a")), std::optional(true));
    QCOMPARE(copy->getBool(QStringLiteral("b")), std::optional(true));
    QCOMPARE(copy->getBool(QStringLiteral("c")), std::optional(false));

    QVERIFY(!prefs.setBools({{QStringLiteral("d"), true}, {QStringLiteral("e/f"), true}}));
    QVERIFY(!prefs.contains(QStringLiteral("d")));

    QVERIFY(prefs.setStrings({{QStringLiteral("path"), QStringLiteral("/b/x.db")}, {QStringLiteral("a"), QString()}}));
    const auto again = reopenCopy(prefs);
    QCOMPARE(again->getString(QStringLiteral("path")), std::optional(QStringLiteral("/b/x.db")));
    QCOMPARE(again->getString(QStringLiteral("a")), std::optional(QString()));
    QCOMPARE(again->getBool(QStringLiteral("a")), std::nullopt);
}

// New strings and removed keys reach the file together, tell of the keys that changed, and a bad key refuses both.
void TestPreferences::stringsAndRemovalsAreWrittenAtOnce()
{
    Preferences prefs(path(QStringLiteral("preferences.ini")));
    QVERIFY(prefs.setStrings({{QStringLiteral("a"), QStringLiteral("1")},
                              {QStringLiteral("b"), QStringLiteral("2")},
                              {QStringLiteral("c"), QStringLiteral("3")}}));
    QSignalSpy spy(&prefs, &Preferences::changed);
    QVERIFY(prefs.setStringsRemoving({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("d"), QString()}},
                                     {QStringLiteral("b"), QStringLiteral("never_there")}));
    QCOMPARE(spy.size(), 2); // d set, b removed
    const auto copy = reopenCopy(prefs);
    QCOMPARE(copy->keys(), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    QCOMPARE(copy->getString(QStringLiteral("d")), std::optional(QString()));

    QVERIFY(!prefs.setStringsRemoving({{QStringLiteral("e"), QStringLiteral("5")}},
                                      {QStringLiteral("c"), QStringLiteral("x/y")}));
    QVERIFY(!prefs.contains(QStringLiteral("e")));
    QCOMPARE(prefs.getString(QStringLiteral("c")), std::optional(QStringLiteral("3")));
}

void TestPreferences::instanceLivesInTheConfigFolder()
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
    QVERIFY(expected.startsWith(quorvel::tests::TestEnvironment::current()->root()));
    QVERIFY(Preferences::instance().setBool(QStringLiteral("first_run_done"), true));
    QVERIFY(await(Preferences::instance().flush()));
    QVERIFY(QFile::exists(expected));

    Preferences replacement(path(QStringLiteral("replacement.ini")));
    Preferences::setInstanceForTests(&replacement);
    QCOMPARE(&Preferences::instance(), &replacement);
    Preferences::setInstanceForTests(nullptr);
    QCOMPARE(Preferences::instance().getBool(QStringLiteral("first_run_done")), std::optional<bool>(true));
}

// A lock file left by a killed write: empty (killed between creating and filling it), or holding a PID that is
// alive again (in a PID namespace every start is PID 1, so the PID is this very process). QSettings alone waits
// 30 s for either; a write must be on disk within a second.
void TestPreferences::leftoverLockDelaysNoWrite_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<bool>("removeLockToo");

    const QByteArray ownPid = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + "\n\n";
    QTest::newRow("empty lock") << QByteArray() << false;
    QTest::newRow("lock holding a live PID") << ownPid << false;
    QTest::newRow("empty lock and remove-lock") << QByteArray() << true;
}

void TestPreferences::leftoverLockDelaysNoWrite()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, removeLockToo);
    const QString file = path(QStringLiteral("preferences.ini"));
    Preferences prefs(file);
    writeFile(file + QStringLiteral(".lock"), lock);
    if (removeLockToo)
        writeFile(file + QStringLiteral(".lock.rmlock"), QByteArray());

    QElapsedTimer clock; // monotonic
    clock.start();
    QVERIFY(prefs.setString(QStringLiteral("last_backup_date"), QStringLiteral("2024-05-06")));
    QVERIFY(await(prefs.flush()));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("the write took %1 ms").arg(elapsed)));

    QCOMPARE(reopenCopy(prefs)->getString(QStringLiteral("last_backup_date")),
             std::optional(QStringLiteral("2024-05-06")));
    QVERIFY(!QFile::exists(file + QStringLiteral(".lock")));
}

// A lock that a live writer holds is never taken away, however old; the change waits for it on the writer's
// thread while the caller goes on and reads its value.
void TestPreferences::writeWaitsForALiveLockWithoutHoldingTheCaller()
{
    const QString file = path(QStringLiteral("preferences.ini"));
    Preferences prefs(file);
    QVERIFY(prefs.setString(QStringLiteral("a"), QStringLiteral("before")));
    QVERIFY(await(prefs.flush()));

    QLockFile liveWriter(file + QStringLiteral(".lock"));
    QVERIFY(liveWriter.tryLock());
    QVERIFY(prefs.setString(QStringLiteral("a"), QStringLiteral("after")));
    QCOMPARE(prefs.getString(QStringLiteral("a")), std::optional(QStringLiteral("after")));

    QCoro::Task<bool> written = prefs.flush();
    QTest::qWait(PreferenceWriter::kStaleLockMs * 3);
    QVERIFY(!written.isReady());
    QVERIFY(liveWriter.isLocked());
    QFile onDisk(file);
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    QVERIFY(onDisk.readAll().contains("a=string:before"));

    liveWriter.unlock();
    QVERIFY(await(std::move(written)));
    QCOMPARE(reopenCopy(prefs)->getString(QStringLiteral("a")), std::optional(QStringLiteral("after")));
}

QUORVEL_TEST_MAIN(TestPreferences)

#include "tst_preferences.moc"
