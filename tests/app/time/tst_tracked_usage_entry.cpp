#include "app/time/tracked_usage_entry.h"
#include "tests/support/test_environment.h"

#include <QTest>

using quorvel::app::TrackedUsageEntry;

namespace {

QString orNone(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("<none>");
}

} // namespace

// How a tracked application's entry reads, and which foreground application it counts under which name.
class TestTrackedUsageEntry : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<QString>("label");

        QTest::newRow("plain, trimmed") << "  Figma "
                                        << "Figma"
                                        << "<none>"
                                        << "<none>";
        QTest::newRow("bundle with label") << "bundle: /opt/x/editor | Editor "
                                           << "/opt/x/editor"
                                           << "/opt/x/editor"
                                           << "Editor";
        QTest::newRow("label keeps further bars") << "bundle:C:\\Tools\\app.exe|Editor|Pro"
                                                  << "C:\\Tools\\app.exe"
                                                  << "C:\\Tools\\app.exe"
                                                  << "Editor|Pro";
        QTest::newRow("bundle without label") << "bundle:/opt/x/editor"
                                              << "/opt/x/editor"
                                              << "/opt/x/editor"
                                              << "<none>";
        QTest::newRow("empty label") << "bundle:/opt/x/editor|  "
                                     << "/opt/x/editor"
                                     << "/opt/x/editor"
                                     << "<none>";
        QTest::newRow("no id: matches nothing") << "bundle:|Editor"
                                                << ""
                                                << "<none>"
                                                << "Editor";
        QTest::newRow("prefix is case-sensitive") << "Bundle:/opt/x|X"
                                                  << "Bundle:/opt/x|X"
                                                  << "<none>"
                                                  << "<none>";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, match);
        QFETCH(QString, bundleId);
        QFETCH(QString, label);
        const TrackedUsageEntry entry = TrackedUsageEntry::parse(text);
        QCOMPARE(entry.match, match);
        QCOMPARE(orNone(entry.bundleId), bundleId);
        QCOMPARE(orNone(entry.label), label);
    }

    void countedName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bundleId"); // "<none>": the host gave none
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain: part of the name, any case") << "PHOTO"
                                                           << "Adobe Photoshop 2024"
                                                           << "/opt/ps"
                                                           << "PHOTO";
        QTest::newRow("plain: not in the name") << "figma"
                                                << "Firefox"
                                                << "<none>"
                                                << "<none>";
        QTest::newRow("plain: the id does not count") << "opt"
                                                      << "Editor"
                                                      << "/opt/editor"
                                                      << "<none>";
        QTest::newRow("id equal: the label") << "bundle:/opt/editor|Editor"
                                             << "Notes"
                                             << "/opt/editor"
                                             << "Editor";
        QTest::newRow("id equal, no label: the name") << "bundle:/opt/editor"
                                                      << "Notes"
                                                      << "/opt/editor"
                                                      << "Notes";
        QTest::newRow("id differs in case: no match") << "bundle:/opt/Editor|Editor"
                                                      << "Editor"
                                                      << "/opt/editor"
                                                      << "<none>";
        QTest::newRow("id unknown: the label in the name") << "bundle:/opt/editor|Editor"
                                                           << "Text editor"
                                                           << "<none>"
                                                           << "Editor";
        QTest::newRow("id unknown, no label: no match") << "bundle:/opt/editor"
                                                        << "editor"
                                                        << "<none>"
                                                        << "<none>";
        QTest::newRow("empty entry matches nothing") << "  "
                                                     << "Editor"
                                                     << "<none>"
                                                     << "<none>";
    }

    void countedName()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, bundleId);
        QFETCH(QString, expected);
        const std::optional<QString> id =
            bundleId == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(bundleId);
        QCOMPARE(orNone(quorvel::app::matchTrackedApp({TrackedUsageEntry::parse(entry)}, name, id)), expected);
    }
};

QUORVEL_TEST_MAIN(TestTrackedUsageEntry)
#include "tst_tracked_usage_entry.moc"
