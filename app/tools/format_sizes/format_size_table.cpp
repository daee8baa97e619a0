#include "app/tools/format_sizes/format_size_table.h"

#include <QHash>

#include <array>

#include <utility>

namespace quorvel::app {

namespace {

struct Series {
    QString name;
    QStringList formats;
};

const QList<Series> &seriesTable()
{
    static const QList<Series> table{
        {QStringLiteral("A"),
         {QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
          QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7"), QStringLiteral("A8")}},
        {QStringLiteral("B"),
         {QStringLiteral("B0"), QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4"),
          QStringLiteral("B5"), QStringLiteral("B6"), QStringLiteral("B7"), QStringLiteral("B8")}},
        {QStringLiteral("C"),
         {QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4"),
          QStringLiteral("C5"), QStringLiteral("C6"), QStringLiteral("C7"), QStringLiteral("C8")}},
        {QStringLiteral("L"),
         {QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("DL"), QStringLiteral("DLx3")}},
        {QStringLiteral("OUTDOOR"),
         {QStringLiteral("BB12 504x238"), QStringLiteral("BB18 600x300"), QStringLiteral("CL 118.5x175")}},
    };
    return table;
}

const QHash<QString, FormatDimensions> &dimensionTable()
{
    // Format: millimetres wide and high, pixels wide and high, and the dpi of the pixels.
    static const QHash<QString, FormatDimensions> table = [] {
        constexpr int paper = FormatDimensions::kPaperDpi;
        const std::pair<const char *, std::array<int, 5>> rows[] = {
            {"A0", {841, 1189, 9933, 14043, paper}},
            {"A1", {594, 841, 7016, 9933, paper}},
            {"A2", {420, 594, 4961, 7016, paper}},
            {"A3", {297, 420, 3508, 4961, paper}},
            {"A4", {210, 297, 2480, 3508, paper}},
            {"A5", {148, 210, 1748, 2480, paper}},
            {"A6", {105, 148, 1240, 1748, paper}},
            {"A7", {74, 105, 874, 1240, paper}},
            {"A8", {52, 74, 614, 874, paper}},
            {"B0", {1000, 1414, 11811, 16787, paper}},
            {"B1", {707, 1000, 8350, 11811, paper}},
            {"B2", {500, 707, 5906, 8350, paper}},
            {"B3", {353, 500, 4175, 5906, paper}},
            {"B4", {250, 353, 2953, 4175, paper}},
            {"B5", {176, 250, 2087, 2953, paper}},
            {"B6", {125, 176, 1476, 2087, paper}},
            {"B7", {88, 125, 1048, 1476, paper}},
            {"B8", {62, 88, 732, 1048, paper}},
            {"C0", {917, 1297, 10831, 15354, paper}},
            {"C1", {648, 917, 7668, 10831, paper}},
            {"C2", {458, 648, 5413, 7668, paper}},
            {"C3", {324, 458, 3838, 5413, paper}},
            {"C4", {229, 324, 2706, 3838, paper}},
            {"C5", {162, 229, 1913, 2706, paper}},
            {"C6", {114, 162, 1347, 1913, paper}},
            {"C7", {81, 114, 957, 1347, paper}},
            {"C8", {57, 81, 677, 957, paper}},
            {"Letter", {216, 279, 2550, 3300, paper}},
            {"Legal", {216, 356, 2550, 4200, paper}},
            {"DL", {99, 210, 1170, 2480, paper}},
            {"DLx3", {210, 297, 2480, 3508, paper}},
            {"BB12 504x238", {5040, 2380, 9921, 4685, 50}},
            {"BB18 600x300", {6000, 3000, 11811, 5906, 50}},
            {"CL 118.5x175", {1185, 1750, 4665, 6890, 100}},
        };
        QHash<QString, FormatDimensions> built;
        for (const auto &[name, sizes] : rows)
            built.insert(QString::fromLatin1(name), {QSize(sizes[0], sizes[1]), QSize(sizes[2], sizes[3]), sizes[4]});
        return built;
    }();
    return table;
}

} // namespace

const QStringList &FormatSizeTable::seriesNames()
{
    static const QStringList names = [] {
        QStringList built;
        for (const Series &series : seriesTable())
            built << series.name;
        return built;
    }();
    return names;
}

QStringList FormatSizeTable::formatsOf(const QString &series)
{
    for (const Series &entry : seriesTable()) {
        if (entry.name == series)
            return entry.formats;
    }
    return {};
}

std::optional<FormatDimensions> FormatSizeTable::dimensions(const QString &format)
{
    const auto found = dimensionTable().constFind(format);
    if (found == dimensionTable().constEnd())
        return std::nullopt;
    return *found;
}

const QList<TemplateType> &FormatSizeTable::templateTypes()
{
    static const QList<TemplateType> types{
        {QStringLiteral("psd"), QStringLiteral(":/assets/images/icon_ps.svg")},
        {QStringLiteral("ai"), QStringLiteral(":/assets/images/icon_ai.svg")},
        {QStringLiteral("idml"), QStringLiteral(":/assets/images/icon_id.svg")},
        {QStringLiteral("af"), QStringLiteral(":/assets/images/icon_a.svg")},
    };
    return types;
}

} // namespace quorvel::app
