#include "app/platform/running_app_info.h"
#include "app/stats/advanced/tracked_app_entries.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;
using namespace quorvel::app::tracked_app_entries;

namespace {
// No id, in the tables' id column.
const QVariant kNone;
} // namespace

// How the tracked-applications list is read, and the two edits the dialog makes to it.
class TestTrackedAppEntries : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("bundleId");
        QTest::newRow("bundle entry") << "bundle:/usr/bin/gimp|GIMP"
                                      << "GIMP" << QVariant("/usr/bin/gimp");
        QTest::newRow("empty label: the id") << "bundle:/usr/bin/gimp|"
                                             << "/usr/bin/gimp" << QVariant("/usr/bin/gimp");
        QTest::newRow("blank label: the id") << "bundle:/usr/bin/gimp|   "
                                             << "/usr/bin/gimp" << QVariant("/usr/bin/gimp");
        QTest::newRow("no bar: the id") << "bundle:/usr/bin/gimp"
                                        << "/usr/bin/gimp" << QVariant("/usr/bin/gimp");
        QTest::newRow("label holding bars: all of it") << "bundle:/opt/x|Photo | Edit|2"
                                                       << "Photo | Edit|2" << QVariant("/opt/x");
        QTest::newRow("spaces around id and label") << "  bundle: /opt/x | Inkscape  "
                                                    << "Inkscape" << QVariant("/opt/x");
        QTest::newRow("empty id: no id, the label") << "bundle:|Krita"
                                                    << "Krita" << kNone;
        QTest::newRow("prefix alone") << "bundle:"
                                      << "" << kNone;
        QTest::newRow("plain entry: itself, trimmed") << "  Photoshop "
                                                      << "Photoshop" << kNone;
        QTest::newRow("plain entry with a bar") << "Figma|beta"
                                                << "Figma|beta" << kNone;
        QTest::newRow("prefix in other case: plain") << "Bundle:/opt/x|X"
                                                     << "Bundle:/opt/x|X" << kNone;
    }

    void reading()
    {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QFETCH(QVariant, bundleId);
        QCOMPARE(trackedAppLabel(entry), label);
        const std::optional<QString> id = trackedBundleId(entry);
        QCOMPARE(id ? QVariant(*id) : kNone, bundleId);
    }

    void isBundleTracked_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<bool>("tracked");
        const QStringList list{"Alpha", "bundle:/opt/beta|Beta", "bundle: /opt/gamma |Gamma"};
        QTest::newRow("id of an entry") << list << "/opt/beta" << true;
        QTest::newRow("id read trimmed") << list << "/opt/gamma" << true;
        QTest::newRow("only named by a plain entry") << list << "Alpha" << false;
        QTest::newRow("a label is no id") << list << "Beta" << false;
        QTest::newRow("other letter case") << list << "/OPT/BETA" << false;
        QTest::newRow("a longer id") << list << "/opt/beta2" << false;
        QTest::newRow("empty id") << QStringList{"bundle:|X"} << "" << false;
        QTest::newRow("empty list") << QStringList() << "/opt/beta" << false;
    }

    void isBundleTracked()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, bundleId);
        QFETCH(bool, tracked);
        QCOMPARE(tracked_app_entries::isBundleTracked(entries, bundleId), tracked);
    }

    void edits_addAsReportedAndRemoveTheFirstOccurrence()
    {
        const RunningAppInfo app{QStringLiteral(" Krita "), QStringLiteral("/usr/bin/krita"), std::nullopt};
        QCOMPARE(bundleEntry(app), QStringLiteral("bundle:/usr/bin/krita| Krita "));
        const QStringList added = withApp({QStringLiteral("Alpha")}, app);
        QCOMPARE(added, (QStringList{"Alpha", "bundle:/usr/bin/krita| Krita "}));
        QCOMPARE(trackedAppLabel(added.last()), QStringLiteral("Krita"));
        QVERIFY(tracked_app_entries::isBundleTracked(added, app.bundleId));

        const QStringList twice{"A", "B", "A", "C", "A"};
        QCOMPARE(withoutEntry(twice, QStringLiteral("A")), (QStringList{"B", "A", "C", "A"}));
        QCOMPARE(withoutEntry(twice, QStringLiteral("Z")), twice);
        QCOMPARE(withoutEntry(twice, QStringLiteral(" A")), twice);
    }
};

QUORVEL_TEST_MAIN(TestTrackedAppEntries)
#include "tst_tracked_app_entries.moc"
