#include "app/platform/semantic_version.h"
#include "tests/support/test_environment.h"

#include <QTest>

using quorvel::app::SemanticVersion;

class TestSemanticVersion : public QObject {
    Q_OBJECT

private slots:
    // "absent" for a text that gives no version, else major.minor.patch.
    void tryParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("plain") << "1.4.2"
                               << "1.4.2";
        QTest::newRow("surrounding blanks") << "  2.0.0 \n"
                                            << "2.0.0";
        QTest::newRow("two pieces") << "1.4"
                                    << "1.4.0";
        QTest::newRow("one piece") << "7"
                                   << "7.0.0";
        QTest::newRow("build suffix joins the patch") << "1.2.3+45"
                                                      << "1.2.345";
        QTest::newRow("leading v") << "v2"
                                   << "2.0.0";
        QTest::newRow("pieces after the third") << "1.2.3.4"
                                                << "1.2.3";
        QTest::newRow("no digits") << "beta"
                                   << "0.0.0";
        QTest::newRow("empty piece") << "1..3"
                                     << "1.0.3";
        QTest::newRow("pre-release letters") << "1.4.0-rc1"
                                             << "1.4.1";
        QTest::newRow("too large for 64 bits") << "99999999999999999999.1.2"
                                               << "0.1.2";
        QTest::newRow("largest 64-bit number") << "9223372036854775807.0.1"
                                               << "9223372036854775807.0.1";
        QTest::newRow("empty") << ""
                               << "absent";
        QTest::newRow("blank") << "   "
                               << "absent";
    }

    void tryParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const std::optional<SemanticVersion> version = SemanticVersion::tryParse(text);
        const QString shown =
            version ? QStringLiteral("%1.%2.%3").arg(version->major).arg(version->minor).arg(version->patch)
                    : QStringLiteral("absent");
        QCOMPARE(shown, read);
    }

    void compareTo_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("patch 10 above patch 2") << "1.4.10"
                                                << "1.4.2" << 1;
        QTest::newRow("missing patch equals 0") << "1.4"
                                                << "1.4.0" << 0;
        QTest::newRow("minor decides before patch") << "1.3.99"
                                                    << "1.4.0" << -1;
        QTest::newRow("major decides first") << "2.0.0"
                                             << "1.99.99" << 1;
        QTest::newRow("build suffix") << "1.4.2+7"
                                      << "1.4.2" << 1;
    }

    void compareTo()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const SemanticVersion a = *SemanticVersion::tryParse(left);
        const SemanticVersion b = *SemanticVersion::tryParse(right);
        QCOMPARE(a.compareTo(b), order);
        QCOMPARE(b.compareTo(a), -order);
        QCOMPARE(a.isGreaterThan(b), order > 0);
    }
};

QUORVEL_TEST_MAIN(TestSemanticVersion)
#include "tst_semantic_version.moc"
