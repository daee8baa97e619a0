#include "app/l10n/locale_names.h"
#include "tests/support/test_environment.h"

using quorvel::app::LocaleNames;

class TestLocaleNames : public QObject {
    Q_OBJECT

private slots:
    void canonicalized_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C") << "C"
                           << "en_ISO";
        QTest::newRow("language only") << "pl"
                                       << "pl";
        QTest::newRow("four characters stay") << "en-u"
                                              << "en-u";
        QTest::newRow("dash, short country") << "en-us"
                                             << "en_US";
        QTest::newRow("underscore") << "pl_PL"
                                    << "pl_PL";
        QTest::newRow("three-letter language") << "fil-ph"
                                               << "fil_PH";
        QTest::newRow("long rest kept") << "zh-Hant"
                                        << "zh_Hant";
        QTest::newRow("no separator in place") << "english"
                                               << "english";
    }
    void canonicalized()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(LocaleNames::canonicalized(name), expected);
    }

    void shortLocale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("underscore") << "pl_PL"
                                    << "pl";
        QTest::newRow("dash, upper case") << "PL-pl"
                                          << "pl";
        QTest::newRow("three letters") << "fil_PH"
                                       << "fil";
        QTest::newRow("two letters") << "EN"
                                     << "en";
        QTest::newRow("other name") << "english"
                                    << "english";
        QTest::newRow("C") << "C"
                           << "C";
    }
    void shortLocale()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(LocaleNames::shortLocale(name), expected);
    }

    void nameOf_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("language only") << "pl"
                                       << "pl";
        QTest::newRow("language and country") << "pl_PL"
                                              << "pl_PL";
        QTest::newRow("dash, lower-case country") << "de-at"
                                                  << "de_AT";
        QTest::newRow("script without country") << "zh-Hant"
                                                << "zh";
        QTest::newRow("script and country") << "zh-hant-tw"
                                            << "zh_Hant_TW";
        QTest::newRow("numeric region") << "es-419"
                                        << "es_419";
    }
    void nameOf()
    {
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QCOMPARE(LocaleNames::nameOf(tag), expected);
    }

    void verified_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("catalogs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the name itself first") << "pl_PL" << QStringList{"pl", "pl_PL"} << "pl_PL";
        QTest::newRow("canonical form") << "en-us" << QStringList{"en_US", "en"} << "en_US";
        QTest::newRow("language part") << "pl-PL" << QStringList{"en", "pl"} << "pl";
        QTest::newRow("none") << "it_IT" << QStringList{"en", "pl"} << QString();
    }
    void verified()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, catalogs);
        QFETCH(QString, expected);
        const auto found = LocaleNames::verified(name, [&](const QString &n) { return catalogs.contains(n); });
        QCOMPARE(found.value_or(QString()), expected);
    }
};

QUORVEL_TEST_MAIN(TestLocaleNames)
#include "tst_locale_names.moc"
