#include "app/configurator/configurator_texts.h"
#include "tests/support/test_environment.h"

#include <QSet>

using namespace quorvel::app;

namespace {

const QStringList kLanguages{QStringLiteral("pl"), QStringLiteral("es"), QStringLiteral("de"), QStringLiteral("fr"),
                             QStringLiteral("en")};

void addLanguageRows()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : kLanguages)
        QTest::newRow(qPrintable(code)) << code;
}

} // namespace

class TestConfiguratorTexts : public QObject {
    Q_OBJECT

private slots:
    void keysInTableOrder();
    void everyMapHoldsEveryKey_data() { addLanguageRows(); }
    void everyMapHoldsEveryKey();
    void selection_data();
    void selection();
    void placeholderOnlyInDateExample_data() { addLanguageRows(); }
    void placeholderOnlyInDateExample();
    void lineBreakOnlyInInfoBodies_data() { addLanguageRows(); }
    void lineBreakOnlyInInfoBodies();
    void productNamed_data() { addLanguageRows(); }
    void productNamed();
    void translated_data();
    void translated();
    void exactTexts_data();
    void exactTexts();
};

void TestConfiguratorTexts::keysInTableOrder()
{
    const QStringList expected =
        QStringLiteral("subtitle continue skip stepLanguage stepDirectory stepCatalog stepOrderFormat "
                       "stepHourly stepMonthly stepClient stepLogo stepFinish languageTitle "
                       "languageSubtitle dateFormatTitle dateFormatSubtitle dateFormatExample "
                       "directoryTitle directorySubtitle directoryTargetLabel directoryTargetHint "
                       "directoryError directoryCreateError pickDirectory catalogHint catalogError "
                       "orderFormatTitle orderFormatSubtitle orderFormatPreset1Title "
                       "orderFormatPreset2Title orderFormatPreset3Title orderFormatDiskPlaceholder "
                       "orderFormatMoreOptions hourlyTitle hourlySubtitle hourlyInfoTitle hourlyInfoBody "
                       "hourlyHint hourlyError monthlyTitle monthlySubtitle monthlyInfoTitle "
                       "monthlyInfoBody monthlyHint monthlyError clientTitle clientSubtitle clientHint "
                       "clientError clientInvalid logoTitle logoSubtitle logoNone logoChoose finishTitle "
                       "finishSubtitle finishButton contactSupportTooltip")
            .split(u' ');
    QCOMPARE(expected.size(), 58);
    QCOMPARE(ConfiguratorTexts::keys(), expected);
}

void TestConfiguratorTexts::everyMapHoldsEveryKey()
{
    QFETCH(QString, code);
    const QHash<QString, QString> &map = ConfiguratorTexts::forLanguage(code);
    const QStringList &keys = ConfiguratorTexts::keys();
    QCOMPARE(map.size(), keys.size());
    QCOMPARE(QSet<QString>(map.keyBegin(), map.keyEnd()), QSet<QString>(keys.begin(), keys.end()));
    for (const QString &key : keys) {
        QVERIFY2(!map.value(key).trimmed().isEmpty(), qPrintable(key));
        QCOMPARE(ConfiguratorTexts::text(code, key), map.value(key));
    }
}

// Only the four other languages have maps of their own; every other code, "en" included, gets English.
void TestConfiguratorTexts::selection_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stepFinish");
    QTest::newRow("pl") << QStringLiteral("pl") << QStringLiteral("Gotowe");
    QTest::newRow("es") << QStringLiteral("es") << QStringLiteral("Listo");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Fertig");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("Prêt");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Ready");
    QTest::newRow("empty") << QString() << QStringLiteral("Ready");
    QTest::newRow("it") << QStringLiteral("it") << QStringLiteral("Ready");
    QTest::newRow("PL, upper case") << QStringLiteral("PL") << QStringLiteral("Ready");
}

void TestConfiguratorTexts::selection()
{
    QFETCH(QString, code);
    QFETCH(QString, stepFinish);
    QCOMPARE(ConfiguratorTexts::text(code, QStringLiteral("stepFinish")), stepFinish);
    const bool english = stepFinish == u"Ready";
    QCOMPARE(&ConfiguratorTexts::forLanguage(code) == &ConfiguratorTexts::forLanguage(QStringLiteral("en")), english);
}

void TestConfiguratorTexts::placeholderOnlyInDateExample()
{
    QFETCH(QString, code);
    const QHash<QString, QString> &map = ConfiguratorTexts::forLanguage(code);
    for (const QString &key : ConfiguratorTexts::keys()) {
        const int expected = key == u"dateFormatExample" ? 1 : 0;
        QVERIFY2(map.value(key).count(u"{example}") == expected, qPrintable(key));
        QVERIFY2(map.value(key).count(u'{') == expected, qPrintable(key));
    }
}

void TestConfiguratorTexts::lineBreakOnlyInInfoBodies()
{
    QFETCH(QString, code);
    const QHash<QString, QString> &map = ConfiguratorTexts::forLanguage(code);
    for (const QString &key : ConfiguratorTexts::keys()) {
        const int expected = key == u"hourlyInfoBody" || key == u"monthlyInfoBody" ? 1 : 0;
        QVERIFY2(map.value(key).count(u'\n') == expected, qPrintable(key));
    }
}

void TestConfiguratorTexts::productNamed()
{
    QFETCH(QString, code);
    const QHash<QString, QString> &map = ConfiguratorTexts::forLanguage(code);
    for (const char16_t *key :
         {u"hourlyInfoBody", u"monthlyInfoBody", u"finishSubtitle", u"finishButton", u"contactSupportTooltip"})
        QVERIFY2(map.value(QString::fromUtf16(key)).contains(u"Quorvel"), qPrintable(QString::fromUtf16(key)));
}

// A text left in English shows up at once: only the texts that read the same in a language may equal the English.
void TestConfiguratorTexts::translated_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("sameAsEnglish");
    QTest::newRow("pl") << QStringLiteral("pl") << QStringList{QStringLiteral("stepLogo")};
    QTest::newRow("es") << QStringLiteral("es") << QStringList{QStringLiteral("stepLogo")};
    QTest::newRow("de") << QStringLiteral("de") << QStringList{QStringLiteral("stepLogo"), QStringLiteral("logoTitle")};
    QTest::newRow("fr") << QStringLiteral("fr") << QStringList{QStringLiteral("stepLogo")};
}

void TestConfiguratorTexts::translated()
{
    QFETCH(QString, code);
    QFETCH(QStringList, sameAsEnglish);
    const QHash<QString, QString> &map = ConfiguratorTexts::forLanguage(code);
    const QHash<QString, QString> &english = ConfiguratorTexts::forLanguage(QStringLiteral("en"));
    QStringList same;
    for (const QString &key : ConfiguratorTexts::keys()) {
        if (map.value(key) == english.value(key))
            same.append(key);
    }
    QCOMPARE(same, sameAsEnglish);
}

void TestConfiguratorTexts::exactTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("en stepFinish") << QStringLiteral("en") << QStringLiteral("stepFinish") << QStringLiteral("Ready");
    QTest::newRow("en finishTitle") << QStringLiteral("en") << QStringLiteral("finishTitle")
                                    << QStringLiteral("All set!");
    QTest::newRow("en hourlyTitle") << QStringLiteral("en") << QStringLiteral("hourlyTitle")
                                    << QStringLiteral("Hourly rate");
    QTest::newRow("en hourlySubtitle") << QStringLiteral("en") << QStringLiteral("hourlySubtitle")
                                       << QStringLiteral("Hourly rate");
    QTest::newRow("en stepHourly") << QStringLiteral("en") << QStringLiteral("stepHourly")
                                   << QStringLiteral("Hourly Rate");
    QTest::newRow("en hourlyHint") << QStringLiteral("en") << QStringLiteral("hourlyHint")
                                   << QStringLiteral("Choose wise :)");
    QTest::newRow("en directorySubtitle")
        << QStringLiteral("en") << QStringLiteral("directorySubtitle")
        << QStringLiteral("Choose where you will keep your orders – we recommend using a dedicated, fast SSD drive.");
    QTest::newRow("en logoSubtitle")
        << QStringLiteral("en") << QStringLiteral("logoSubtitle")
        << QStringLiteral("Add a logo - it will be visible in the report you can generate for your clients.");
    QTest::newRow("en monthlyInfoBody")
        << QStringLiteral("en") << QStringLiteral("monthlyInfoBody")
        << QStringLiteral(
               "Only you can see this.\nQuorvel uses it to build the statistics shown on the app home screen.");
    QTest::newRow("pl subtitle") << QStringLiteral("pl") << QStringLiteral("subtitle")
                                 << QStringLiteral("Twój workflow na autopilocie");
    QTest::newRow("pl skip") << QStringLiteral("pl") << QStringLiteral("skip") << QStringLiteral("Pomiń");
    QTest::newRow("pl contactSupportTooltip") << QStringLiteral("pl") << QStringLiteral("contactSupportTooltip")
                                              << QStringLiteral("Skontaktuj się z działem wsparcia Quorvel");
    QTest::newRow("es finishTitle") << QStringLiteral("es") << QStringLiteral("finishTitle")
                                    << QStringLiteral("¡Todo listo!");
    QTest::newRow("es stepCatalog") << QStringLiteral("es") << QStringLiteral("stepCatalog")
                                    << QStringLiteral("Nombre de catálogo");
    QTest::newRow("de finishButton") << QStringLiteral("de") << QStringLiteral("finishButton")
                                     << QStringLiteral("Quorvel starten");
    QTest::newRow("de skip") << QStringLiteral("de") << QStringLiteral("skip") << QStringLiteral("Überspringen");
    QTest::newRow("fr dateFormatExample")
        << QStringLiteral("fr") << QStringLiteral("dateFormatExample") << QStringLiteral("Exemple : {example}");
    QTest::newRow("fr finishTitle") << QStringLiteral("fr") << QStringLiteral("finishTitle")
                                    << QStringLiteral("Tout est prêt !");
    QTest::newRow("fr stepDirectory") << QStringLiteral("fr") << QStringLiteral("stepDirectory")
                                      << QStringLiteral("Répertoire");
}

void TestConfiguratorTexts::exactTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(ConfiguratorTexts::text(code, key), text);
}

QUORVEL_TEST_MAIN(TestConfiguratorTexts)
#include "tst_configurator_texts.moc"
