#include "host/os/memory_registry_store.h"
#include "host/registry_names.h"
#include "host/window/popover_geometry.h"
#include "tests/support/test_environment.h"

#include <limits>

using namespace quorvel::host;
using Mode = PopoverGeometry::Mode;
using PanelSize = PopoverGeometry::PanelSize;
using Value = RegistryStore::Value;
using Values = QHash<QString, Value>;
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(PanelSize)

namespace {

const QRect kWorkArea(0, 0, 1920, 1040);

QRect edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

Values rectValues(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    namespace names = registry_names;
    return {{names::kWindowLeft, Value::dword(static_cast<quint32>(left))},
            {names::kWindowTop, Value::dword(static_cast<quint32>(top))},
            {names::kWindowRight, Value::dword(static_cast<quint32>(right))},
            {names::kWindowBottom, Value::dword(static_cast<quint32>(bottom))}};
}

Values with(Values values, const QString &name, const Value &value)
{
    values.insert(name, value);
    return values;
}

} // namespace

class TestPopoverGeometry : public QObject {
    Q_OBJECT

private slots:
    void saveWindowRect_unreadableDpiCountsAs96()
    {
        MemoryRegistryStore store;
        PopoverGeometry::saveWindowRect(store, QRect(100, 10, 428, 700), 0);
        QCOMPARE(store.readDWord(registry_names::kHostKey, registry_names::kWindowRight), std::optional<quint32>(528));
        QCOMPARE(store.readDWord(registry_names::kHostKey, registry_names::kWindowDpi), std::optional<quint32>(96));
    }

    void sizeTable_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<PanelSize>("size");
        QTest::newRow("96") << Mode::Normal << 96u << PanelSize{428, 700, 57};
        QTest::newRow("144") << Mode::Normal << 144u << PanelSize{640, 1045, 85};
        QTest::newRow("72 takes the lowest row") << Mode::Normal << 72u << PanelSize{428, 700, 57};
        QTest::newRow("108 ties to the lower row") << Mode::Normal << 108u << PanelSize{428, 700, 57};
        QTest::newRow("110 nearer 120") << Mode::Normal << 110u << PanelSize{535, 871, 71};
        QTest::newRow("240") << Mode::Normal << 240u << PanelSize{1100, 1790, 145};
        QTest::newRow("312 ties to 288") << Mode::Normal << 312u << PanelSize{1279, 2100, 169};
        QTest::newRow("400 takes the highest row") << Mode::Normal << 400u << PanelSize{1489, 2431, 197};
        QTest::newRow("configurator 96") << Mode::Configurator << 96u << PanelSize{700, 900, 900};
        QTest::newRow("configurator 168") << Mode::Configurator << 168u << PanelSize{1200, 1500, 1500};
        QTest::newRow("configurator 312") << Mode::Configurator << 312u << PanelSize{1700, 2500, 2500};
    }
    void sizeTable()
    {
        QFETCH(Mode, mode);
        QFETCH(unsigned, dpi);
        QFETCH(PanelSize, size);
        QCOMPARE(PopoverGeometry::applySizeTable(dpi, mode), size);
    }

    void scaleToDpi_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<int>("scaled");
        QTest::newRow("10 at 96") << 10 << 96u << 10;
        QTest::newRow("10 at 144") << 10 << 144u << 15;
        QTest::newRow("half rounds up") << 1 << 144u << 2;
        QTest::newRow("negative half rounds away from zero") << -1 << 144u << -2;
        QTest::newRow("24 at 120") << 24 << 120u << 30;
    }
    void scaleToDpi()
    {
        QFETCH(int, value);
        QFETCH(unsigned, dpi);
        QFETCH(int, scaled);
        QCOMPARE(PopoverGeometry::scaleToDpi(value, dpi), scaled);
    }

    void defaultRect()
    {
        const PanelSize size = PopoverGeometry::applySizeTable(96, Mode::Normal);
        QCOMPARE(PopoverGeometry::defaultRect(kWorkArea, size, 96), edges(1482, 10, 1910, 710));
        const QRect offset(100, 50, 2560, 1400);
        const PanelSize large = PopoverGeometry::applySizeTable(144, Mode::Normal);
        QCOMPARE(PopoverGeometry::defaultRect(offset, large, 144), edges(2005, 65, 2645, 1110));
    }

    void savedRect_data()
    {
        namespace names = registry_names;
        QTest::addColumn<Values>("values");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<std::optional<QRect>>("rect");
        const QRect large(0, 0, 2560, 1400);
        const Value one = Value::dword(1);
        const Values physical = rectValues(900, 100, 1542, 1150);
        QTest::newRow("logical read at 144") << with(rectValues(1000, 20, 1427, 720), names::kWindowRectLogical, one)
                                             << 144u << large << std::optional(edges(1500, 30, 2141, 1080));
        QTest::newRow("physical at 144 read at 96") << with(physical, names::kWindowDpi, Value::dword(144)) << 96u
                                                    << kWorkArea << std::optional(edges(600, 67, 1028, 767));
        QTest::newRow("logical flag 0 is physical")
            << with(with(physical, names::kWindowDpi, Value::dword(144)), names::kWindowRectLogical, Value::dword(0))
            << 96u << kWorkArea << std::optional(edges(600, 67, 1028, 767));
        QTest::newRow("no DPI: estimated from the size")
            << physical << 96u << kWorkArea << std::optional(edges(600, 67, 1028, 767));
        QTest::newRow("no DPI: estimate relative to 96")
            << rectValues(0, 0, 640, 1045) << 144u << QRect(0, 0, 2560, 1600) << std::optional(edges(0, 0, 960, 1568));
        QTest::newRow("no DPI: four times the row is kept")
            << rectValues(0, 0, 1712, 2800) << 96u << QRect(0, 0, 1920, 2900) << std::optional(edges(0, 0, 1712, 2800));
        QTest::newRow("negative coordinates")
            << with(rectValues(-1500, -20, -1000, 680), names::kWindowDpi, Value::dword(96)) << 96u
            << QRect(-1920, -100, 1920, 1040) << std::optional(edges(-1500, -20, -1000, 680));
        QTest::newRow("off the work area: default")
            << with(rectValues(2500, 10, 2928, 710), names::kWindowDpi, Value::dword(96)) << 96u << kWorkArea
            << std::optional(edges(1482, 10, 1910, 710));
        QTest::newRow("touching the edge only: default")
            << with(rectValues(1920, 10, 2348, 710), names::kWindowDpi, Value::dword(96)) << 96u << kWorkArea
            << std::optional(edges(1482, 10, 1910, 710));
        // Reaching in by a sliver is no place for the panel: it is moved wholly inside, at its size.
        const Value dpi96 = Value::dword(96);
        QTest::newRow("43 x 6 px inside at the bottom right: moved in")
            << with(rectValues(1877, 1034, 2305, 1734), names::kWindowDpi, dpi96) << 96u << kWorkArea
            << std::optional(edges(1492, 340, 1920, 1040));
        QTest::newRow("3 x 6 px inside at the top left: moved in")
            << with(rectValues(-425, -694, 3, 6), names::kWindowDpi, dpi96) << 96u << kWorkArea
            << std::optional(edges(0, 0, 428, 700));
        QTest::newRow("across a work area of another origin: moved in")
            << with(rectValues(-1000, 20, -570, 717), names::kWindowDpi, dpi96) << 96u << QRect(-1890, 0, 1300, 1040)
            << std::optional(edges(-1020, 20, -590, 717));
        QTest::newRow("larger than the work area: fitted")
            << with(rectValues(-100, -100, 2100, 1200), names::kWindowDpi, dpi96) << 96u << kWorkArea
            << std::optional(kWorkArea);
        // Coordinates anywhere in the range a DWORD holds, scaled or not, never overflow.
        constexpr qint32 kMin = std::numeric_limits<qint32>::min();
        constexpr qint32 kMax = std::numeric_limits<qint32>::max();
        QTest::newRow("the whole int range: fitted")
            << with(rectValues(kMin, kMin, kMax, kMax), names::kWindowDpi, dpi96) << 96u << kWorkArea
            << std::optional(kWorkArea);
        QTest::newRow("the whole int range, logical at 336: fitted")
            << with(rectValues(kMin, kMin, kMax, kMax), names::kWindowRectLogical, one) << 336u << kWorkArea
            << std::optional(kWorkArea);
        QTest::newRow("the whole int range, no DPI: fitted")
            << rectValues(kMin, kMin, kMax, kMax) << 96u << kWorkArea << std::optional(kWorkArea);
        QTest::newRow("near 2^31, logical at 144: default")
            << with(rectValues(kMax - 500, 10, kMax, 710), names::kWindowRectLogical, one) << 144u << large
            << std::optional(edges(1905, 15, 2545, 1060));
        QTest::newRow("near -2^31 from a DPI of 1: default")
            << with(rectValues(kMin, kMin, kMin + 428, kMin + 700), names::kWindowDpi, Value::dword(1)) << 96u
            << kWorkArea << std::optional(edges(1482, 10, 1910, 710));
        QTest::newRow("near 2^31 from the largest DPI: default")
            << with(rectValues(kMax - 500, kMax - 800, kMax, kMax), names::kWindowDpi, Value::dword(0xffffffffu)) << 96u
            << kWorkArea << std::optional(edges(1482, 10, 1910, 710));
        QTest::newRow("right equal to left: ignored")
            << rectValues(500, 10, 500, 710) << 96u << kWorkArea << std::optional<QRect>();
        QTest::newRow("right before left: ignored")
            << rectValues(900, 10, 500, 710) << 96u << kWorkArea << std::optional<QRect>();
        QTest::newRow("bottom above top: ignored")
            << rectValues(100, 710, 528, 10) << 96u << kWorkArea << std::optional<QRect>();
        Values missing = rectValues(100, 10, 528, 710);
        missing.remove(names::kWindowBottom);
        QTest::newRow("a coordinate missing") << missing << 96u << kWorkArea << std::optional<QRect>();
        QTest::newRow("a coordinate of the wrong type")
            << with(rectValues(100, 10, 528, 710), names::kWindowTop, Value::string(QStringLiteral("10"))) << 96u
            << kWorkArea << std::optional<QRect>();
    }
    void savedRect()
    {
        QFETCH(Values, values);
        QFETCH(unsigned, dpi);
        QFETCH(QRect, workArea);
        QFETCH(std::optional<QRect>, rect);
        MemoryRegistryStore store;
        store.setKeys({{registry_names::kHostKey, values}});
        const PanelSize size = PopoverGeometry::applySizeTable(dpi, Mode::Normal);
        const std::optional<QRect> loaded = PopoverGeometry::loadSavedGeometry(store, dpi, size, workArea).rect;
        QCOMPARE(loaded, rect);
        if (loaded)
            QVERIFY2(workArea.contains(*loaded), "the panel stands wholly inside the work area");
    }

    void hotkeyFlag_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<std::optional<bool>>("enabled");
        const QString name = registry_names::kHotkeyEnabled;
        QTest::newRow("missing keeps the default") << Values{} << std::optional<bool>();
        QTest::newRow("0") << Values{{name, Value::dword(0)}} << std::optional(false);
        QTest::newRow("1") << Values{{name, Value::dword(1)}} << std::optional(true);
        QTest::newRow("text keeps the default")
            << Values{{name, Value::string(QStringLiteral("0"))}} << std::optional<bool>();
    }
    void hotkeyFlag()
    {
        QFETCH(Values, values);
        QFETCH(std::optional<bool>, enabled);
        MemoryRegistryStore store;
        store.setKeys({{registry_names::kHostKey, values}});
        const PanelSize size = PopoverGeometry::applySizeTable(96, Mode::Normal);
        QCOMPARE(PopoverGeometry::loadSavedGeometry(store, 96, size, kWorkArea).hotkeyEnabled, enabled);
    }

    void saveAndLoadAtAnotherDpi()
    {
        namespace names = registry_names;
        MemoryRegistryStore store;
        PopoverGeometry::saveWindowRect(store, edges(-1500, 30, -855, 1075), 144);
        QCOMPARE(store.readDWord(names::kHostKey, names::kWindowLeft), std::optional(quint32(qint32(-1000))));
        QCOMPARE(store.readDWord(names::kHostKey, names::kWindowRight), std::optional(quint32(qint32(-570))));
        QCOMPARE(store.readDWord(names::kHostKey, names::kWindowBottom), std::optional(717u));
        QCOMPARE(store.readDWord(names::kHostKey, names::kWindowDpi), std::optional(144u));
        QCOMPARE(store.readDWord(names::kHostKey, names::kWindowRectLogical), std::optional(1u));
        const QRect left(-1920, 0, 1920, 1040);
        const PanelSize size = PopoverGeometry::applySizeTable(96, Mode::Normal);
        QCOMPARE(PopoverGeometry::loadSavedGeometry(store, 96, size, left).rect, edges(-1000, 20, -570, 717));
    }

    void snapToCorner_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("dropped");
        QTest::addColumn<std::optional<QRect>>("snapped");
        QTest::newRow("inside: top right")
            << 96u << QRect(1470, 15, 428, 700) << std::optional(QRect(1482, 10, 428, 700));
        QTest::newRow("outside: 32 across") << 96u << QRect(1450, 15, 428, 700) << std::optional<QRect>();
        QTest::newRow("exactly the snap distance")
            << 96u << QRect(34, 34, 428, 700) << std::optional(QRect(10, 10, 428, 700));
        QTest::newRow("one past the snap distance") << 96u << QRect(35, 10, 428, 700) << std::optional<QRect>();
        QTest::newRow("bottom left") << 96u << QRect(0, 340, 428, 700) << std::optional(QRect(10, 330, 428, 700));
        QTest::newRow("inside at 144: distance scales")
            << 144u << QRect(1235, 15, 640, 1045) << std::optional(QRect(1265, 15, 640, 1045));
        QTest::newRow("outside at 144") << 144u << QRect(1228, 15, 640, 1045) << std::optional<QRect>();
        // A panel as tall as the work area: top and bottom corners both qualify; the nearer wins.
        QTest::newRow("nearer of two corners")
            << 96u << QRect(10, 2, 428, 1030) << std::optional(QRect(10, 0, 428, 1030));
    }
    void snapToCorner()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, dropped);
        QFETCH(std::optional<QRect>, snapped);
        QCOMPARE(PopoverGeometry::snapToCorner(dropped, kWorkArea, dpi), snapped);
    }

    void moveToCorner_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<std::optional<QRect>>("rect");
        QTest::newRow("top right") << 1101 << std::optional(QRect(1482, 10, 428, 700));
        QTest::newRow("bottom right") << 1102 << std::optional(QRect(1482, 330, 428, 700));
        QTest::newRow("top left") << 1103 << std::optional(QRect(10, 10, 428, 700));
        QTest::newRow("bottom left") << 1104 << std::optional(QRect(10, 330, 428, 700));
        QTest::newRow("another id") << 1105 << std::optional<QRect>();
    }
    void moveToCorner()
    {
        QFETCH(int, command);
        QFETCH(std::optional<QRect>, rect);
        QCOMPARE(PopoverGeometry::moveToCorner(command, QSize(428, 700), kWorkArea, 96), rect);
    }

    // The panel never covers its own tray icon: it steps off the tray's row, one margin from the icon, else beside it.
    void clearOfIcon_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QRect>("cleared");
        const QRect topRight(1482, 10, 428, 700);
        QTest::newRow("tray at the top right: below the icon")
            << 96u << topRight << QRect(1897, 1, 22, 30) << QRect(1482, 41, 428, 700);
        QTest::newRow("tray at the bottom right: above the icon")
            << 96u << QRect(1482, 330, 428, 700) << QRect(1890, 1016, 24, 24) << QRect(1482, 306, 428, 700);
        QTest::newRow("compact: up is shorter than down")
            << 96u << QRect(1482, 500, 428, 57) << QRect(1890, 540, 24, 24) << QRect(1482, 473, 428, 57);
        QTest::newRow("no room above or below: beside it")
            << 96u << QRect(1482, 10, 428, 1020) << QRect(1897, 500, 22, 22) << QRect(1459, 10, 428, 1020);
        QTest::newRow("no room anywhere: as it is")
            << 96u << QRect(10, 10, 1900, 1020) << QRect(900, 500, 22, 22) << QRect(10, 10, 1900, 1020);
        QTest::newRow("a margin beside it already") << 96u << topRight << QRect(1920, 1, 22, 30) << topRight;
        QTest::newRow("touching it: a margin below it")
            << 96u << topRight << QRect(1910, 0, 10, 10) << QRect(1482, 20, 428, 700);
        QTest::newRow("no icon shown") << 96u << topRight << QRect() << topRight;
        QTest::newRow("at 144 DPI the margin scales")
            << 144u << QRect(1265, 15, 640, 1045) << QRect(1880, 0, 33, 33) << QRect(1265, 48, 640, 1045);
    }
    void clearOfIcon()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, panel);
        QFETCH(QRect, icon);
        QFETCH(QRect, cleared);
        const QRect workArea = dpi == 96 ? kWorkArea : QRect(0, 0, 2880, 1560);
        QCOMPARE(PopoverGeometry::clearOfIcon(panel, icon, workArea, dpi), cleared);
    }

    void dpiChange_data()
    {
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QRect>("after");
        QTest::newRow("full near the top grows down") << QRect(1482, 10, 428, 700) << QRect(1482, 10, 640, 1045);
        QTest::newRow("compact near the bottom keeps its bottom")
            << QRect(1482, 973, 428, 57) << QRect(1482, 945, 640, 85);
    }
    void dpiChange()
    {
        QFETCH(QRect, before);
        QFETCH(QRect, after);
        const PanelSize from = PopoverGeometry::applySizeTable(96, Mode::Normal);
        const PanelSize to = PopoverGeometry::applySizeTable(144, Mode::Normal);
        QCOMPARE(PopoverGeometry::rectForDpiChange(before, from, to, kWorkArea), after);
    }

    // A remembered rectangle of any size shows the panel at one of its two sizes where it stood, inside the work area.
    void panelRect_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("panel");
        const QRect large(0, 0, 2880, 1560);
        QTest::newRow("43 x 6 in the middle: full, top kept, moved in from the right")
            << 96u << kWorkArea << QRect(1500, 300, 43, 6) << QRect(1492, 300, 428, 700);
        QTest::newRow("43 x 6 at the bottom right: full, bottom kept")
            << 96u << kWorkArea << QRect(1877, 1034, 43, 6) << QRect(1492, 340, 428, 700);
        QTest::newRow("43 x 6 at the top left") << 96u << kWorkArea << QRect(0, 0, 43, 6) << QRect(0, 0, 428, 700);
        QTest::newRow("43 x 6 at 144 DPI: that row's full size")
            << 144u << large << QRect(2000, 1400, 43, 6) << QRect(2000, 361, 640, 1045);
        QTest::newRow("full stays") << 96u << kWorkArea << QRect(1482, 10, 428, 700) << QRect(1482, 10, 428, 700);
        QTest::newRow("compact near the bottom stays compact")
            << 96u << kWorkArea << QRect(1482, 973, 428, 57) << QRect(1482, 973, 428, 57);
        QTest::newRow("compact saved at another DPI of the row")
            << 96u << kWorkArea << QRect(1482, 10, 427, 62) << QRect(1482, 10, 428, 57);
        QTest::newRow("a quarter narrower: still compact")
            << 96u << kWorkArea << QRect(1482, 973, 321, 57) << QRect(1482, 973, 428, 57);
        QTest::newRow("more than a quarter narrower: full")
            << 96u << kWorkArea << QRect(1482, 973, 320, 57) << QRect(1482, 330, 428, 700);
        QTest::newRow("compact height, a sliver wide: full")
            << 96u << kWorkArea << QRect(100, 100, 43, 57) << QRect(100, 100, 428, 700);
        QTest::newRow("between the heights: full")
            << 96u << kWorkArea << QRect(100, 100, 428, 300) << QRect(100, 100, 428, 700);
        QTest::newRow("full, wider than the panel: the panel's width")
            << 96u << kWorkArea << QRect(100, 100, 900, 700) << QRect(100, 100, 428, 700);
        QTest::newRow("work area of another origin")
            << 96u << QRect(-1920, 0, 1920, 1040) << QRect(-100, 500, 43, 6) << QRect(-428, 340, 428, 700);
        QTest::newRow("work area lower than the panel: its top left inside")
            << 96u << QRect(0, 0, 1280, 600) << QRect(900, 100, 43, 6) << QRect(852, 0, 428, 700);
    }
    void panelRect()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, workArea);
        QFETCH(QRect, saved);
        QFETCH(QRect, panel);
        const PanelSize size = PopoverGeometry::applySizeTable(dpi, Mode::Normal);
        const QRect shown = PopoverGeometry::panelRect(saved, size, workArea);
        QCOMPARE(shown, panel);
        QVERIFY2(shown.size() == QSize(size.width, size.fullHeight) ||
                     shown.size() == QSize(size.width, size.compactHeight),
                 "the panel has one of its two sizes");
        // Shown again, it stays where it is: what is saved of it restores the same panel.
        QCOMPARE(PopoverGeometry::panelRect(shown, size, workArea), shown);
    }

    void configuratorFitsTheWorkArea_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("taller than the work area") << kWorkArea << 96u << QRect(510, 0, 900, 1040);
        QTest::newRow("fits: centred") << QRect(0, 0, 2560, 1400) << 96u << QRect(830, 100, 900, 1200);
        QTest::newRow("offset work area at 144") << QRect(100, 40, 2880, 1560) << 144u << QRect(865, 40, 1350, 1560);
    }
    void configuratorFitsTheWorkArea()
    {
        QFETCH(QRect, workArea);
        QFETCH(unsigned, dpi);
        QFETCH(QRect, rect);
        QCOMPARE(PopoverGeometry::configuratorFirstRect(workArea, dpi), rect);
    }

    void animationRect_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QRect>("rect");
        // From compact at the bottom to full height, the bottom edge kept: ease-out cubic, truncated.
        QTest::newRow("0 ms") << qint64(0) << QRect(1482, 973, 428, 57);
        QTest::newRow("225 ms") << qint64(225) << QRect(1482, 410, 428, 619);
        QTest::newRow("450 ms") << qint64(450) << QRect(1482, 330, 428, 700);
        QTest::newRow("past the end") << qint64(600) << QRect(1482, 330, 428, 700);
    }
    void animationRect()
    {
        QFETCH(qint64, elapsed);
        QFETCH(QRect, rect);
        const QRect start(1482, 973, 428, 57);
        const QRect target = PopoverGeometry::resizedKeepingNearerEdge(start, 428, 700, kWorkArea);
        QCOMPARE(target, QRect(1482, 330, 428, 700));
        QCOMPARE(PopoverGeometry::animationRect(start, target, elapsed, 450), rect);
    }

    void resizeEdges_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("edges");
        const QRect window(100, 100, 700, 900); // right edge 800, bottom edge 1000
        QTest::newRow("top-left corner") << QPoint(107, 107) << int(Qt::TopEdge | Qt::LeftEdge);
        QTest::newRow("just inside the band's end") << QPoint(108, 107) << int(Qt::TopEdge);
        QTest::newRow("bottom-right corner") << QPoint(792, 992) << int(Qt::BottomEdge | Qt::RightEdge);
        QTest::newRow("right edge") << QPoint(799, 500) << int(Qt::RightEdge);
        QTest::newRow("inside") << QPoint(400, 500) << 0;
    }
    void resizeEdges()
    {
        QFETCH(QPoint, point);
        QFETCH(int, edges);
        const QRect window(100, 100, 700, 900);
        QCOMPARE(PopoverGeometry::resizeBand(96, 4), 8);
        QCOMPARE(PopoverGeometry::resizeBand(144, 4), 12);
        QCOMPARE(PopoverGeometry::resizeBand(96, 10), 10);
        QCOMPARE(int(PopoverGeometry::resizeEdges(window, point, 8)), edges);
    }

    void workAreaFor()
    {
        const QRect primary(0, 0, 1920, 1040);
        const QRect second(1920, 0, 2560, 1400);
        QCOMPARE(PopoverGeometry::workAreaFor(QRect(1800, 10, 428, 700), {primary, second}, primary), second);
        QCOMPARE(PopoverGeometry::workAreaFor(QRect(5000, 10, 428, 700), {primary, second}, primary), second);
        QCOMPARE(PopoverGeometry::workAreaFor(QRect(10, 10, 428, 700), {}, primary), primary);
    }
};

QUORVEL_TEST_MAIN(TestPopoverGeometry)
#include "tst_popover_geometry.moc"
