// What the one-instance claim adds to every start: the data folder's key, the lock and the listening socket (the
// first start's path), and a later start's request to the running one. The first should stay far below a
// millisecond; a later start pays one connection more.
#include "host/os/unix_single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

struct Folders {
    QTemporaryDir dir;
    QString privateFolder = dir.filePath(QStringLiteral("runtime"));
    QString data = dir.filePath(QStringLiteral("home/.local/share/Quorvel"));
    Folders()
    {
        QDir().mkpath(privateFolder);
        QFile::setPermissions(privateFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(data);
    }
};

void BM_KeyOfDataFolder(benchmark::State &state)
{
    const Folders folders;
    for (auto _ : state)
        benchmark::DoNotOptimize(host::UnixSingleInstance::keyOf(folders.data));
}

// The whole first start: key, lock, socket and its notifier, and letting go of them again.
void BM_FirstStartClaim(benchmark::State &state)
{
    const Folders folders;
    for (auto _ : state) {
        host::UnixSingleInstance instance(folders.data, folders.privateFolder);
        if (instance.claim() != host::SingleInstance::Claim::First)
            state.SkipWithError("the folder was not free");
    }
}

void BM_LaterStartRequest(benchmark::State &state)
{
    const Folders folders;
    host::UnixSingleInstance running(folders.data, folders.privateFolder);
    running.claim();
    for (auto _ : state) {
        host::UnixSingleInstance later(folders.data, folders.privateFolder);
        if (later.claim() != host::SingleInstance::Claim::AskedOther)
            state.SkipWithError("the running one was not asked");
        // The running one reads the request, as its event loop would.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

BENCHMARK(BM_KeyOfDataFolder);
BENCHMARK(BM_FirstStartClaim);
BENCHMARK(BM_LaterStartRequest);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
