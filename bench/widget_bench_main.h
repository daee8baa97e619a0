#pragma once

#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace quorvel::bench
