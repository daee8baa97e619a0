#include "host/os/qt_process_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace quorvel::host {

QString QtProcessLauncher::programPath() const
{
    return QCoreApplication::applicationFilePath();
}

bool QtProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

} // namespace quorvel::host
