// The host's registry file read at start and written after a change, with many values: both should grow with the
// file's size alone (ours holds a dozen values; the store refuses files past FileRegistryStore::kMaxFileBytes).
#include "host/os/file_registry_store.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

const QString kKey = QStringLiteral("Software\\Quorvel\\Bench");

// A registry file of `values` values under one key, in the hash's own order.
QString registryWith(const QTemporaryDir &dir, int values)
{
    const QString path = dir.filePath(QStringLiteral("registry.json"));
    host::FileRegistryStore registry(path);
    host::RegistryStore::NamedValues named;
    for (int index = 0; index < values; ++index)
        named.append({QStringLiteral("Value%1").arg(index * 7919 % values),
                      host::RegistryStore::Value::string(QStringLiteral("text %1").arg(index))});
    registry.writeAll(kKey, named);
    return path;
}

void BM_RegistryLoad(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = registryWith(dir, int(state.range(0)));
    for (auto _ : state) {
        const host::FileRegistryStore registry(path);
        benchmark::DoNotOptimize(registry.exists(kKey, QStringLiteral("Value0")));
    }
    state.SetComplexityN(state.range(0));
}

void BM_RegistrySave(benchmark::State &state)
{
    const QTemporaryDir dir;
    host::FileRegistryStore registry(registryWith(dir, int(state.range(0))));
    quint32 turn = 0;
    for (auto _ : state)
        registry.write(kKey, QStringLiteral("Value0"), host::RegistryStore::Value::dword(++turn));
    state.SetComplexityN(state.range(0));
}

} // namespace

// 8192 values are some 800 kB, near the largest file the store reads.
BENCHMARK(BM_RegistryLoad)->RangeMultiplier(2)->Range(1 << 9, 1 << 13)->Complexity(benchmark::oN);
BENCHMARK(BM_RegistrySave)->RangeMultiplier(2)->Range(1 << 9, 1 << 13)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
