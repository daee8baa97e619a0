#include "app/clients/company_directory_link.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;

// The address of a directory search: https only, a bare host from the setting, the phrase as one encoded value.
class TestCompanyDirectoryLink : public QObject {
    Q_OBJECT
private slots:
    void build_data()
    {
        QTest::addColumn<QString>("host"); // "<none>" for an absent setting
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("default host, spaces and Polish letters")
            << "<none>"
            << "Łódź Druk"
            << "https://aleo.com/pl/firmy?phrase=%C5%81%C3%B3d%C5%BA%20Druk";
        QTest::newRow("blank setting uses the default") << "  "
                                                        << "1234567890"
                                                        << "https://aleo.com/pl/firmy?phrase=1234567890";
        QTest::newRow("reserved characters stay in the value")
            << "Firmy.Example.PL"
            << "A&B=C+D #1?/"
            << "https://firmy.example.pl/pl/firmy?phrase=A%26B%3DC%2BD%20%231%3F%2F";
        QTest::newRow("a percent sign is not an escape") << "example.com"
                                                         << "100%25"
                                                         << "https://example.com/pl/firmy?phrase=100%2525";
        QTest::newRow("scheme in the setting") << "http://example.com"
                                               << "x"
                                               << "";
        QTest::newRow("path in the setting") << "example.com/evil?phrase="
                                             << "x"
                                             << "";
        QTest::newRow("user data in the setting") << "user@example.com"
                                                  << "x"
                                                  << "";
        QTest::newRow("port in the setting") << "example.com:8080"
                                             << "x"
                                             << "";
        QTest::newRow("label ending with a hyphen") << "example-.com"
                                                    << "x"
                                                    << "";
        QTest::newRow("spaces inside") << "exa mple.com"
                                       << "x"
                                       << "";
    }
    void build()
    {
        QFETCH(QString, host);
        QFETCH(QString, phrase);
        QFETCH(QString, url);
        const std::optional<QString> setting =
            host == QStringLiteral("<none>") ? std::nullopt : std::optional<QString>(host);
        const std::optional<QUrl> built = CompanyDirectoryLink::build(setting, phrase);
        if (url.isEmpty()) {
            QVERIFY2(!built, qPrintable(built ? built->toString() : QString()));
            return;
        }
        QVERIFY(built);
        QCOMPARE(built->toString(QUrl::FullyEncoded), url);
        QCOMPARE(built->scheme(), QStringLiteral("https"));
    }
};

QUORVEL_TEST_MAIN(TestCompanyDirectoryLink)
#include "tst_company_directory_link.moc"
