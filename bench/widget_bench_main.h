#pragma once

#include "app/ui/theme/app_fonts.h"
#include "bench/load_average.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace quorvel::bench {

// The main of a bench that draws widgets: a private home, the offscreen platform unless another is asked for, the
// program's own typefaces, then the benchmarks.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toUtf8().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    engine::FontLoader::loadBundledFonts();
    app::AppFonts::applyAsDefault();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same, with the machine's load average printed before and after: figures of a busy machine say so.
inline int runWidgetBenchmarksUnderLoad(int argc, char **argv)
{
    std::printf("load average at the start: %s\n", loadAverage().c_str());
    const int result = runWidgetBenchmarks(argc, argv);
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    return result;
}

} // namespace quorvel::bench
