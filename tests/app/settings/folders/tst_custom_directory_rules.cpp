// The names of the additional subfolders: what a typed name becomes, and how the stored list reads and writes.
#include "app/settings/folders/custom_directory_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

class TestCustomDirectoryRules : public QObject {
    Q_OBJECT
private slots:
    void sanitize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("separators, colon, comma") << "Print/Final:A,old"
                                                  << "Print_Final_A_old";
        QTest::newRow("backslash") << "Print\\Final"
                                   << "Print_Final";
        QTest::newRow("reserved by Windows") << "a<b>c\"d|e?f*g"
                                             << "a_b_c_d_e_f_g";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << "a_b_c";
        QTest::newRow("kept as typed") << " Druk  ąę "
                                       << " Druk  ąę ";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        QTest::newRow("device") << "CON"
                                << "";
        QTest::newRow("device with extension") << "lpt1.txt"
                                               << "";
        QTest::newRow("a name with dots") << "v1.2"
                                          << "v1.2";
    }
    void sanitize()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(custom_directory_rules::sanitizeDirectoryName(name), expected);
    }

    void storedList()
    {
        QCOMPARE(custom_directory_rules::parse(QStringLiteral(" a , ,b")), (QStringList{"a", "b"}));
        QCOMPARE(custom_directory_rules::parse(QStringLiteral("a,a")), (QStringList{"a", "a"}));
        QCOMPARE(custom_directory_rules::parse(std::nullopt), QStringList());
        QCOMPARE(custom_directory_rules::join({"a", "b"}), QStringLiteral("a,b"));
        QCOMPARE(custom_directory_rules::join({}), QString());
    }
};

QUORVEL_TEST_MAIN(TestCustomDirectoryRules)

#include "tst_custom_directory_rules.moc"
