// A three-line label of a description laid out again as its page is shown: with a 10 kB description it should cost
// about what a short one does (lines laid out once per width, and only as far as they show).
#include "app/ui/widgets/clamped_label.h"
#include "bench/widget_bench_main.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace quorvel;

namespace {

QString description(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Plakat A2 na targi");
    case 1:
        return QString(10240, u'D');
    default:
        return QStringLiteral("Plakat A2 ").repeated(1024);
    }
}

// A column of cards of three-line descriptions, shown and resized to a new width each round, then drawn.
void BM_ClampedLabelsRelaidOut(benchmark::State &state)
{
    auto page = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(page.get());
    for (int i = 0; i < 20; ++i) {
        auto *label = new app::ClampedLabel(3, page.get());
        label->setText(description(int(state.range(0))) + QString::number(i));
        column->addWidget(label);
    }
    page->resize(400, 2000);
    page->show();
    QApplication::processEvents();
    int width = 360;
    for (auto _ : state) {
        width = width == 360 ? 380 : 360;
        page->resize(width, 2000);
        page->layout()->activate();
        benchmark::DoNotOptimize(page->grab());
    }
    state.SetLabel(state.range(0) == 0 ? "short" : state.range(0) == 1 ? "10 kB without blanks" : "10 kB of words");
}
BENCHMARK(BM_ClampedLabelsRelaidOut)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
