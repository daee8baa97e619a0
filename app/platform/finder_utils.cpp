#include "app/platform/finder_utils.h"

#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "app/platform/no_file_manager_error.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace quorvel::app {

namespace {

FinderUtils::FolderOpener &folderOpener()
{
    static FinderUtils::FolderOpener opener;
    return opener;
}

FinderUtils::ProgramStarter &programStarter()
{
    static FinderUtils::ProgramStarter starter;
    return starter;
}

std::optional<qint64> startDetached(const QString &program, const QStringList &arguments)
{
    if (programStarter())
        return programStarter()(program, arguments);
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid))
        return std::nullopt;
    return pid;
}

QVariant pidArgument(qint64 pid)
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kPidArgument, pid);
    return arguments;
}

} // namespace

bool FinderUtils::openInFileManager(const QString &folder)
{
    if (folderOpener())
        return folderOpener()(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QCoro::Task<> FinderUtils::openDirectory(SettingsStore &settings, QString path)
{
    co_await openDirectoryInternal(settings, std::move(path), true);
}

QCoro::Task<> FinderUtils::openDirectoryExact(SettingsStore &settings, QString path)
{
    co_await openDirectoryInternal(settings, std::move(path), false);
}

QString FinderUtils::folderToShow(const QString &path, const QString &catalogName, bool goUp)
{
    QFileInfo info(path);
    QString folder = path;
    if (info.isFile())
        folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw FileSystemError(kMissingPathMessage, path);
    if (goUp && !catalogName.isEmpty()) {
        const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
        if (parent.contains(catalogName))
            folder = parent;
    }
    return folder;
}

QCoro::Task<> FinderUtils::openDirectoryInternal(SettingsStore &settings, QString path, bool goUp)
{
    // Fails early, before any setting is read, when there is nothing at the path.
    QString folder = folderToShow(path, QString(), false);
    if (goUp) {
        const QString catalogName = (co_await settings.getSetting(settings_keys::kCatalogName)).value_or(QString());
        folder = folderToShow(folder, catalogName, true);
    }
    const QString useBridge = (co_await settings.getSetting(settings_keys::kUseBridge)).value_or(QString());
    const QString bridgePath = (co_await settings.getSetting(settings_keys::kBridgePath)).value_or(QString());

    if (useBridge == QLatin1String("true")) {
        const QString executable = !bridgePath.isEmpty() ? bridgePath : findWindowsBridgePath().value_or(QString());
        if (!executable.isEmpty() && QFileInfo(executable).isFile()) {
            const bool launched = co_await launchBridge(executable, folder);
            if (launched)
                co_return;
        }
    }
    if (!openInFileManager(folder))
        throw NoFileManagerError(folder);
}

QCoro::Task<bool> FinderUtils::launchBridge(QString executable, QString folder)
{
    // The executable itself with the folder as its one argument: no shell and no command interpreter in between.
    const std::optional<qint64> started = startDetached(executable, QStringList() << folder);
    if (!started)
        co_return false;
    try {
        co_await focusBridgeWindow(*started);
    } catch (const std::exception &error) {
        qWarning() << "[FinderUtils] Bridge window focus failed:" << error.what();
        co_return false;
    }
    co_return true;
}

QCoro::Task<> FinderUtils::focusBridgeWindow(qint64 pid)
{
    const engine::MethodChannel channel(engine::channel_names::kWindowFocus);
    // The host looks for the window of this process alone, never for a window that merely looks like Bridge's.
    const QVariant arguments = pidArgument(pid);
    try {
        co_await channel.invokeMethod(engine::channel_names::kFocusBridgeWindow, arguments);
    } catch (const engine::MissingPluginException &) {
        // A host without the focus channel leaves the window where it is.
    } catch (const engine::PlatformException &) {
        // Neither does a host that could not focus it.
    }
}

QStringList FinderUtils::bridgeSearchRoots(const QProcessEnvironment &environment)
{
    QStringList roots;
    for (const QString &name :
         {QStringLiteral("ProgramFiles"), QStringLiteral("ProgramFiles(x86)"), QStringLiteral("ProgramW6432")}) {
        const QString root = environment.value(name);
        if (!root.isEmpty() && !roots.contains(root))
            roots.append(root);
    }
    return roots;
}

std::optional<QString> FinderUtils::findWindowsBridgePath(const QProcessEnvironment &environment)
{
    try {
        QStringList found;
        for (const QString &root : bridgeSearchRoots(environment)) {
            const QDir dir(root);
            if (QFileInfo(dir.filePath(QStringLiteral("Adobe"))).isDir())
                collectBridgeExecutables(dir.filePath(QStringLiteral("Adobe")), 4, found);
            if (QFileInfo(dir.filePath(QStringLiteral("Adobe Bridge"))).isDir())
                collectBridgeExecutables(dir.filePath(QStringLiteral("Adobe Bridge")), 3, found);
        }
        return newestBridgeExecutable(found);
    } catch (...) {
        return std::nullopt;
    }
}

void FinderUtils::collectBridgeExecutables(const QString &folder, int depth, QStringList &results)
{
    if (depth < 0)
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName().toLower();
        if (entry.isFile() && name.endsWith(QLatin1String(".exe")) && name.contains(QLatin1String("bridge")))
            results.append(entry.absoluteFilePath());
        else if (entry.isDir() && (name.contains(QLatin1String("adobe")) || name.contains(QLatin1String("bridge"))))
            collectBridgeExecutables(entry.absoluteFilePath(), depth - 1, results);
    }
}

int FinderUtils::extractVersionNumber(const QString &path)
{
    // The whole path counts, so the year of an installation folder ("Adobe Bridge 2024") ranks its executable.
    const QString text = path.toLower();
    static const QRegularExpression year(QStringLiteral("20\\d\\d"));
    const QRegularExpressionMatch match = year.match(text);
    if (match.hasMatch())
        return match.captured(0).toInt();
    return text.contains(QLatin1String("cc")) ? 2020 : 1000;
}

std::optional<QString> FinderUtils::newestBridgeExecutable(const QStringList &executables)
{
    if (executables.isEmpty())
        return std::nullopt;
    // Strictly higher only: on equal ranks the one found first stays.
    QString best = executables.first();
    int bestRank = extractVersionNumber(best);
    for (const QString &candidate : executables) {
        const int rank = extractVersionNumber(candidate);
        if (rank > bestRank) {
            best = candidate;
            bestRank = rank;
        }
    }
    return best;
}

void FinderUtils::setFolderOpenerForTests(FolderOpener opener)
{
    folderOpener() = std::move(opener);
}

void FinderUtils::setProgramStarterForTests(ProgramStarter starter)
{
    programStarter() = std::move(starter);
}

} // namespace quorvel::app
