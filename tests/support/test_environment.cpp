#include "tests/support/test_environment.h"

#include <QDir>

#include <cstdlib>

namespace quorvel::tests {

namespace {
TestEnvironment *g_current = nullptr;
}

TestEnvironment::TestEnvironment() : m_dir(std::make_unique<QTemporaryDir>())
{
    if (!m_dir->isValid())
        qFatal("cannot create the test's temporary folder");
    const QString base = m_dir->path();
    const auto set = [&](const char *name, const QString &sub) {
        const QString path = base + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    set("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    set("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    set("TMPDIR", QStringLiteral("tmp"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(base + QStringLiteral("/home/Documents")));
    g_current = this;
}

QString TestEnvironment::home() const
{
    return m_dir->path() + QStringLiteral("/home");
}

TestEnvironment *TestEnvironment::current()
{
    return g_current;
}

} // namespace quorvel::tests
