// The colour sampler's text forms of a colour, its stored history and what a pick makes of the history.
#include "app/tools/color_sampler/color_sampler_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
namespace rules = quorvel::app::color_sampler_rules;

Q_DECLARE_METATYPE(QList<QRgb>)

class TestColorSamplerRules : public QObject {
    Q_OBJECT
private slots:
    // Every form of one colour: the shown HEX (upper case, never alpha), the HEX copied with and without "#", the
    // RGB text and the stored form (alpha first, lower case, eight digits), which reads back as the same colour.
    void textForms_data()
    {
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("hexWithoutHash");
        QTest::addColumn<QString>("rgb");
        QTest::addColumn<QString>("stored");
        QTest::newRow("default grey") << QRgb(0xFF8A8D93) << "#8A8D93"
                                      << "8A8D93"
                                      << "138, 141, 147"
                                      << "ff8a8d93";
        QTest::newRow("black") << QRgb(0xFF000000) << "#000000"
                               << "000000"
                               << "0, 0, 0"
                               << "ff000000";
        QTest::newRow("white") << QRgb(0xFFFFFFFF) << "#FFFFFF"
                               << "FFFFFF"
                               << "255, 255, 255"
                               << "ffffffff";
        QTest::newRow("small values padded") << QRgb(0xFF01020A) << "#01020A"
                                             << "01020A"
                                             << "1, 2, 10"
                                             << "ff01020a";
        QTest::newRow("letters") << QRgb(0xFFABCDEF) << "#ABCDEF"
                                 << "ABCDEF"
                                 << "171, 205, 239"
                                 << "ffabcdef";
        QTest::newRow("transparent: alpha only stored") << QRgb(0x001A2B3C) << "#1A2B3C"
                                                        << "1A2B3C"
                                                        << "26, 43, 60"
                                                        << "001a2b3c";
        QTest::newRow("half alpha") << QRgb(0x80FF0000) << "#FF0000"
                                    << "FF0000"
                                    << "255, 0, 0"
                                    << "80ff0000";
    }
    void textForms()
    {
        QFETCH(QRgb, color);
        QFETCH(QString, hex);
        QFETCH(QString, hexWithoutHash);
        QFETCH(QString, rgb);
        QFETCH(QString, stored);
        QCOMPARE(rules::hexText(color), hex);
        QCOMPARE(rules::hexTextForCopy(color, false), hex);
        QCOMPARE(rules::hexTextForCopy(color, true), hexWithoutHash);
        QCOMPARE(rules::rgbText(color), rgb);
        QCOMPARE(rules::storedText(color), stored);
        QCOMPARE(rules::colorFromStoredText(stored), std::optional<QRgb>(color));
    }

    // A stored entry is any hexadecimal number, of which the low 32 bits are the colour; anything else is none.
    void storedEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("opaque green") << "ff00ff00" << true << QRgb(0xFF00FF00);
        QTest::newRow("upper case") << "FF00FF00" << true << QRgb(0xFF00FF00);
        QTest::newRow("short: no alpha") << "ff" << true << QRgb(0x000000FF);
        QTest::newRow("blanks around") << " ff8a8d93 " << true << QRgb(0xFF8A8D93);
        QTest::newRow("wider than 32 bits") << "1ff00ff00" << true << QRgb(0xFF00FF00);
        QTest::newRow("minus one") << "-1" << true << QRgb(0xFFFFFFFF);
        QTest::newRow("not hexadecimal") << "zz" << false << QRgb(0);
        QTest::newRow("empty") << "" << false << QRgb(0);
        QTest::newRow("number sign") << "#ff00ff00" << false << QRgb(0);
        QTest::newRow("0x prefix") << "0xff00ff00" << false << QRgb(0);
        QTest::newRow("blank inside") << "ff00 ff00" << false << QRgb(0);
        QTest::newRow("wider than 64 bits") << "1ffffffffffffffff" << false << QRgb(0);
    }
    void storedEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, valid);
        QFETCH(QRgb, color);
        const std::optional<QRgb> read = rules::colorFromStoredText(entry);
        QCOMPARE(read.has_value(), valid);
        if (valid)
            QCOMPARE(*read, color);
    }

    // The stored list keeps its order, drops what is not a colour, and is read whole however long it is; written,
    // it keeps the newest twelve.
    void storedHistory()
    {
        QStringList stored{"ff000001", "zz", "ff000002"};
        for (int i = 3; i <= 14; ++i)
            stored.append(rules::storedText(0xFF000000 | QRgb(i)));
        const QList<QRgb> history = rules::historyFromStored(stored);
        QCOMPARE(history.size(), 14);
        QCOMPARE(history.first(), QRgb(0xFF000001));
        QCOMPARE(history.at(1), QRgb(0xFF000002));
        QCOMPARE(history.last(), QRgb(0xFF00000E));

        const QStringList written = rules::storedHistory(history);
        QCOMPARE(written.size(), rules::kHistoryLimit);
        QCOMPARE(written.first(), QStringLiteral("ff000001"));
        QCOMPARE(written.last(), QStringLiteral("ff00000c"));
    }

    // A pick goes first; its older copy goes; the others keep their order; the list keeps the newest twelve.
    void historyWithPick_data()
    {
        QTest::addColumn<QList<QRgb>>("before");
        QTest::addColumn<QRgb>("picked");
        QTest::addColumn<QList<QRgb>>("after");
        QTest::newRow("into empty") << QList<QRgb>{} << QRgb(1) << QList<QRgb>{1};
        QTest::newRow("new colour") << QList<QRgb>{1, 2} << QRgb(3) << QList<QRgb>{3, 1, 2};
        QTest::newRow("already first") << QList<QRgb>{1, 2, 3} << QRgb(1) << QList<QRgb>{1, 2, 3};
        QTest::newRow("from the middle") << QList<QRgb>{1, 2, 3} << QRgb(2) << QList<QRgb>{2, 1, 3};
        QTest::newRow("from the end") << QList<QRgb>{1, 2, 3} << QRgb(3) << QList<QRgb>{3, 1, 2};
        QTest::newRow("same colour, other alpha")
            << QList<QRgb>{0x00112233} << QRgb(0xFF112233) << QList<QRgb>{0xFF112233, 0x00112233};
        QList<QRgb> twelve;
        for (QRgb i = 1; i <= 12; ++i)
            twelve.append(i);
        QList<QRgb> thirteenth = twelve.mid(0, 11);
        thirteenth.prepend(13);
        QTest::newRow("full: the oldest goes") << twelve << QRgb(13) << thirteenth;
        QList<QRgb> twelfthFirst = twelve.mid(0, 11);
        twelfthFirst.prepend(12);
        QTest::newRow("full: the oldest picked again") << twelve << QRgb(12) << twelfthFirst;
        QList<QRgb> fifteen = twelve;
        fifteen << 13 << 14 << 15;
        QList<QRgb> trimmed = twelve.mid(0, 11);
        trimmed.prepend(20);
        QTest::newRow("longer than the limit: trimmed") << fifteen << QRgb(20) << trimmed;
    }
    void historyWithPick()
    {
        QFETCH(QList<QRgb>, before);
        QFETCH(QRgb, picked);
        QFETCH(QList<QRgb>, after);
        QCOMPARE(rules::historyWithPick(before, picked), after);
    }
};

QUORVEL_TEST_MAIN(TestColorSamplerRules)

#include "tst_color_sampler_rules.moc"
