#include "app/l10n/message_format.h"
#include "app/l10n/plural_rules.h"
#include "tests/support/test_environment.h"

using quorvel::app::MessageFormat;
using quorvel::app::PluralCategory;
using quorvel::app::PluralForms;
using quorvel::app::PluralRules;

class TestPluralRules : public QObject {
    Q_OBJECT

private slots:
    void categoryOf_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<PluralCategory>("expected");
        const auto row = [](const char *locale, int count, PluralCategory expected) {
            QTest::addRow("%s %d", locale, count) << QString::fromLatin1(locale) << count << expected;
        };
        row("pl", 1, PluralCategory::One);
        for (int few : {2, 3, 4, 22, 24, 102, 1003})
            row("pl", few, PluralCategory::Few);
        for (int many : {0, 5, 11, 12, 13, 14, 21, 25, 31, 112, 114})
            row("pl_PL", many, PluralCategory::Many);
        row("en", 1, PluralCategory::One);
        row("en_US", 0, PluralCategory::Other);
        row("en", 2, PluralCategory::Other);
        row("de", 1, PluralCategory::One);
        row("de_AT", 21, PluralCategory::Other);
        row("es", 1, PluralCategory::One);
        row("es", 0, PluralCategory::Other);
        row("fr", 0, PluralCategory::One);
        row("fr_FR", 1, PluralCategory::One);
        row("fr", 2, PluralCategory::Other);
    }
    void categoryOf()
    {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QFETCH(PluralCategory, expected);
        QCOMPARE(PluralRules::categoryOf(locale, count), expected);
    }

    void pluralForm_data()
    {
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QStringList polish{"one", "few", "many", "other"};
        QTest::newRow("pl 1") << polish << "pl" << 1 << "one";
        QTest::newRow("pl 22") << polish << "pl" << 22 << "few";
        QTest::newRow("pl 25") << polish << "pl" << 25 << "many";
        QTest::newRow("pl without many") << QStringList{"one", "few", "other"} << "pl" << 25 << "other";
        QTest::newRow("without one") << QStringList{"other"} << "en" << 1 << "other";
        QTest::newRow("fr 0 is one") << QStringList{"one", "other"} << "fr" << 0 << "one";
    }
    // Each form's text is its category's name.
    void pluralForm()
    {
        QFETCH(QStringList, forms);
        QFETCH(QString, locale);
        QFETCH(int, count);
        QFETCH(QString, expected);
        PluralForms byCategory;
        for (const QString &name : forms)
            byCategory.insert(*PluralRules::categoryNamed(name), name);
        QCOMPARE(MessageFormat::pluralForm(byCategory, count, locale), expected);
    }
};

QUORVEL_TEST_MAIN(TestPluralRules)
#include "tst_plural_rules.moc"
