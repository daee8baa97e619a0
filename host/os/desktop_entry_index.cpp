#include "host/os/desktop_entry_index.h"

#include "host/os/desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel::host {

namespace {

const QString kApplications = QStringLiteral("/applications");
const QString kSuffix = QStringLiteral(".desktop");
const QStringList kShells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"), QStringLiteral("zsh")};

QStringList pathList(const char *variable, const QStringList &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    QStringList paths;
    for (const QString &path : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths.isEmpty() ? fallback : paths;
}

bool isTrue(const QString &value)
{
    return value.trimmed() == QLatin1String("true");
}

// A field code (%f, %U, ...) stands for what the desktop fills in; it is no argument of the entry's own.
bool isFieldCode(const QString &argument)
{
    return argument.size() == 2 && argument.at(0) == QLatin1Char('%');
}

// The program's path as the system resolves it: a bare name through PATH, links followed. Empty when it is not there.
QString resolve(const QString &program)
{
    if (program.isEmpty())
        return QString();
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    return QFileInfo(path).canonicalFilePath();
}

QStringList execArguments(const QString &fileText)
{
    QStringList arguments = DesktopEntry::splitExec(DesktopEntry::value(fileText, QStringLiteral("Exec")));
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).fileName() == QLatin1String("env")) {
        arguments.removeFirst();
        // Its options (-u and -C take a value of their own) and its NAME=VALUE settings come before the program.
        while (!arguments.isEmpty() &&
               (arguments.first().startsWith(QLatin1Char('-')) || arguments.first().contains(QLatin1Char('=')))) {
            const QString option = arguments.takeFirst();
            if ((option == QLatin1String("-u") || option == QLatin1String("-C")) && !arguments.isEmpty())
                arguments.removeFirst();
        }
    }
    return arguments;
}

} // namespace

QStringList DesktopEntryIndex::standardFolders()
{
    const QStringList home = pathList("XDG_DATA_HOME", {QDir::homePath() + QStringLiteral("/.local/share")});
    const QStringList data =
        pathList("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    QStringList folders;
    for (const QString &base : home.mid(0, 1) + data) {
        const QString folder = QDir::cleanPath(base + kApplications);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

DesktopEntryIndex::DesktopEntryIndex(QStringList folders) : m_folders(std::move(folders)) {}

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::entryFor(const QString &executablePath)
{
    const QString program = resolve(executablePath);
    if (program.isEmpty())
        return std::nullopt;
    refreshIfChanged();
    const auto found = m_byProgram.constFind(program);
    if (found == m_byProgram.constEnd())
        return std::nullopt;
    return found->entry;
}

QString DesktopEntryIndex::programOf(const QString &fileText)
{
    const QString tryExec = DesktopEntry::value(fileText, QStringLiteral("TryExec")).trimmed();
    if (!tryExec.isEmpty())
        return tryExec;
    const QStringList arguments = execArguments(fileText);
    if (arguments.isEmpty() || kShells.contains(QFileInfo(arguments.first()).fileName()))
        return QString();
    return arguments.first();
}

void DesktopEntryIndex::refreshIfChanged()
{
    QList<qint64> stamp;
    for (const QString &folder : std::as_const(m_folders)) {
        const QFileInfo info(folder);
        stamp.append(info.isDir() ? info.lastModified().toMSecsSinceEpoch() : -1);
    }
    if (m_read && stamp == m_stamp)
        return;
    m_stamp = stamp;
    read();
    m_read = true;
}

void DesktopEntryIndex::read()
{
    m_byProgram.clear();
    // An entry of a folder of higher precedence hides the one of the same id further down, also when it is hidden.
    QStringList seenIds;
    for (const QString &folder : std::as_const(m_folders))
        readFolder(folder, seenIds);
}

void DesktopEntryIndex::readFolder(const QString &folder, QStringList &seenIds)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    const QDir root(folder);
    for (const QString &path : std::as_const(files)) {
        // The desktop file id: the path below the folder with '/' as '-'.
        const QString id = root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
        if (seenIds.contains(id))
            continue;
        seenIds.append(id);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            add(QString::fromUtf8(file.readAll()));
    }
}

void DesktopEntryIndex::add(const QString &fileText)
{
    const QString type = DesktopEntry::value(fileText, QStringLiteral("Type"));
    if ((!type.isNull() && type.trimmed() != QLatin1String("Application")) ||
        isTrue(DesktopEntry::value(fileText, QStringLiteral("Hidden"))))
        return;
    const QString name = DesktopEntry::value(fileText, QStringLiteral("Name")).trimmed();
    const QString program = resolve(programOf(fileText));
    if (name.isEmpty() || program.isEmpty())
        return;

    const QStringList arguments = execArguments(fileText);
    bool withArguments = false;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        withArguments = withArguments || !isFieldCode(arguments.at(i));
    Candidate candidate;
    candidate.entry = Entry{name, DesktopEntry::value(fileText, QStringLiteral("Icon")).trimmed()};
    candidate.rank =
        (isTrue(DesktopEntry::value(fileText, QStringLiteral("NoDisplay"))) ? 2 : 0) + (withArguments ? 1 : 0);
    const auto existing = m_byProgram.constFind(program);
    if (existing == m_byProgram.constEnd() || candidate.rank < existing->rank)
        m_byProgram.insert(program, candidate);
}

} // namespace quorvel::host
