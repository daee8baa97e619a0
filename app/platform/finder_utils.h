#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

class SettingsStore;

// Shows a folder to the user: in Adobe Bridge when the settings (read through the store given) ask for it and a Bridge
// executable starts, otherwise in the desktop's file manager. Also finds an installed Bridge under the program-files
// folders (there are none on this platform, so the search finds nothing here and the file manager opens). Keeps no
// state. Programs are started directly with an argument list, never through a shell.
class FinderUtils {
public:
    static inline const QString kMissingPathMessage = QStringLiteral("Sciezka nie istnieje lub jest niedostepna");

    // Shows the folder (a file's path shows the folder holding it), going up one level when the parent's path
    // contains the catalog name: an order's work folder opens as its order folder. Throws FileSystemError when
    // nothing exists at the path or the file manager cannot be started.
    static QCoro::Task<> openDirectory(SettingsStore &settings, QString path);
    // The same without going up a level.
    static QCoro::Task<> openDirectoryExact(SettingsStore &settings, QString path);
    // Shows the folder in the desktop's file manager, whatever the settings say of Bridge; false when it could not be
    // started.
    static bool openInFileManager(const QString &folder);

    // The folder to show for a path that exists: a file's folder, then, with goUp, the parent when the parent's path
    // contains the catalog name (case-sensitive, anywhere). Throws FileSystemError when nothing exists at the path.
    static QString folderToShow(const QString &path, const QString &catalogName, bool goUp);

    // The newest Bridge executable under the program-files folders named by the environment, or none. Never throws.
    static std::optional<QString>
    findWindowsBridgePath(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // The roots searched: ProgramFiles, ProgramFiles(x86), ProgramW6432 in that order, empty ones and repeats left out.
    static QStringList bridgeSearchRoots(const QProcessEnvironment &environment);
    // Appends the Bridge executables (".exe" names containing "bridge", any case) found in the folder and, down to
    // `depth` more levels, in its subfolders whose names contain "adobe" or "bridge". Links are not followed.
    static void collectBridgeExecutables(const QString &folder, int depth, QStringList &results);
    // The rank of an executable: the first "20" + two digits in the lower-cased path, else 2020 for "cc", else 1000.
    static int extractVersionNumber(const QString &path);
    // The highest ranked path; on equal ranks the first found. None for an empty list.
    static std::optional<QString> newestBridgeExecutable(const QStringList &executables);

    // Seams for tests. The file manager: opens a folder, false when it could not. The program starter: starts a
    // program detached with its arguments and gives its process id, nothing when it could not. Empty functions
    // restore the real ones.
    using FolderOpener = std::function<bool(const QString &folder)>;
    using ProgramStarter = std::function<std::optional<qint64>(const QString &program, const QStringList &arguments)>;
    static void setFolderOpenerForTests(FolderOpener opener);
    static void setProgramStarterForTests(ProgramStarter starter);

private:
    static QCoro::Task<> openDirectoryInternal(SettingsStore &settings, QString path, bool goUp);
    static QCoro::Task<bool> launchBridge(QString executable, QString folder);
    // Asks the host to bring the window of the Bridge process started forward.
    static QCoro::Task<> focusBridgeWindow(qint64 pid);
};

} // namespace quorvel::app
