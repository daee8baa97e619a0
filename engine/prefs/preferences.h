#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::engine {

class PreferenceWriter;

// The user's persistent key-value preferences: one INI file read and written through QSettings.
//
// Every value is stored as "<type>:<payload>" text — bool:true, int:42, double:0.1, string:Łódź,
// list:["a","b,c"] (a JSON array of strings) — so a read knows which type was written. A value of another type,
// or one that does not parse, reads as absent (std::nullopt), never as false, 0 or empty.
//
// Keys are plain names such as "selected_language" or "selectedClientId": case-sensitive, any characters but '/'
// (QSettings' group separator). An empty key or one containing '/' is refused: setters return false, getters
// return std::nullopt.
//
// A change reads back at once and reaches the file on a writer thread of its own (PreferenceWriter), in the order
// the changes were made: no change waits on the disk or on a lock file left by a killed process. A setter returns
// false only for a refused key; flush() tells when the file holds the changes. A change that could not be written
// still reads back in this process and is written with the next change. Use from one thread.
//
// Only a regular file is read: anything else at the file's name (a named pipe, which would hold the reading until
// someone writes into it, a folder, a device) is set aside first under "<name>.damaged-<yyyyMMdd-HHmmss>", as a
// damaged file is, with its reason in the log, and the preferences read as empty.
class Preferences : public QObject {
    Q_OBJECT
public:
    explicit Preferences(QString iniPath, QObject *parent = nullptr);
    ~Preferences() override;

    QString filePath() const { return m_path; }

    std::optional<bool> getBool(const QString &key) const;
    // The same read from a file without an object (and without its writer thread), for a look before the
    // application starts; a missing file reads as absent and is not created, and one that is no regular file is set
    // aside as above and reads as absent.
    static std::optional<bool> readBool(const QString &iniPath, const QString &key);
    std::optional<int> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, int value);
    bool setDouble(const QString &key, double value);
    bool setString(const QString &key, const QString &value);
    bool setStringList(const QString &key, const QStringList &value);
    // Several values that belong together, written to the file in one go (one rewrite and sync, not one per key).
    // Nothing is written when a key is refused.
    bool setBools(const QList<std::pair<QString, bool>> &values);
    bool setStrings(const QList<std::pair<QString, QString>> &values);
    // Strings set and keys removed in one go, so the file never holds the new values beside keys that should be gone.
    // Nothing is written when a key is refused.
    bool setStringsRemoving(const QList<std::pair<QString, QString>> &values, const QStringList &removedKeys);

    // Removing a key that is not there is no failure.
    bool remove(const QString &key);
    bool clear();

    bool contains(const QString &key) const;
    QStringList keys() const;

    // Finishes once every change made so far has had its write: true when the file holds them all.
    QCoro::Task<bool> flush();

    // The application's preferences in <config folder>/preferences.ini, unless a test installed others. The folder
    // comes from the application's organisation and name, so call this only after they are set. Its writes still
    // queued at the process's end are finished then, bounded in time.
    static Preferences &instance();
    // Installs the object instance() returns (not owned); nullptr goes back to the application's file.
    static void setInstanceForTests(Preferences *preferences);

signals:
    // A key's value as read back changed through this object (set to another value, removed or cleared).
    void changed(const QString &key);

private:
    std::optional<QString> payload(const QString &key, QLatin1String tag) const;
    bool store(const QString &key, QLatin1String tag, const QString &payload);
    // Sets the tagged texts of their keys and removes the other keys in one change; refuses them all when a key is
    // refused.
    bool storeAll(const QList<std::pair<QString, QString>> &texts, const QStringList &removedKeys = {});
    void removeWithChildren(const QString &key);

    QString m_path;
    // What the reads see: the file as read at construction with every change made since.
    QMap<QString, QVariant> m_values;
    std::unique_ptr<PreferenceWriter> m_writer;
};

} // namespace quorvel::engine
