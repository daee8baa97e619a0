#include "host/os/x11_pick_input.h"
#include "tests/support/test_environment.h"

#include <QTest>

using quorvel::host::X11PickInput;

Q_DECLARE_METATYPE(X11PickInput::KeyAction)

// What the eyedropper's input makes of the X server's pixels and keys; the input itself needs an X server (see
// tests/host/x11/tst_eyedropper.cpp).
class TestX11PickInput : public QObject {
    Q_OBJECT

private slots:
    // A pixel in the server's formats: its size, its byte order and its visual's masks.
    void pixelColor_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<bool>("leastSignificantFirst");
        QTest::addColumn<quint32>("red");
        QTest::addColumn<quint32>("green");
        QTest::addColumn<quint32>("blue");
        QTest::addColumn<QColor>("color");
        QTest::newRow("32 bits, low byte first") << QByteArray("\x30\x20\x10\x00", 4) << 32 << true << 0xFF0000u
                                                 << 0x00FF00u << 0x0000FFu << QColor(0x10, 0x20, 0x30);
        QTest::newRow("32 bits, high byte first") << QByteArray("\x00\x10\x20\x30", 4) << 32 << false << 0xFF0000u
                                                  << 0x00FF00u << 0x0000FFu << QColor(0x10, 0x20, 0x30);
        QTest::newRow("32 bits, red in the low byte") << QByteArray("\xFF\x80\x01\x00", 4) << 32 << true << 0x0000FFu
                                                      << 0x00FF00u << 0xFF0000u << QColor(0xFF, 0x80, 0x01);
        QTest::newRow("the fourth byte is not a colour") << QByteArray("\x00\x00\xFF\xFF", 4) << 32 << true << 0xFF0000u
                                                         << 0x00FF00u << 0x0000FFu << QColor(Qt::red);
        QTest::newRow("24 bits") << QByteArray("\x03\x02\x01", 3) << 24 << true << 0xFF0000u << 0x00FF00u << 0x0000FFu
                                 << QColor(1, 2, 3);
        // 5, 6 and 5 bits brought to 8: the top of each is 255.
        QTest::newRow("16 bits, 5-6-5, white")
            << QByteArray("\xFF\xFF", 2) << 16 << true << 0xF800u << 0x07E0u << 0x001Fu << QColor(Qt::white);
        QTest::newRow("16 bits, 5-6-5, pure green")
            << QByteArray("\xE0\x07", 2) << 16 << true << 0xF800u << 0x07E0u << 0x001Fu << QColor(Qt::green);
        QTest::newRow("16 bits, 5-6-5, half red")
            << QByteArray("\x00\x80", 2) << 16 << true << 0xF800u << 0x07E0u << 0x001Fu << QColor(132, 0, 0);
    }
    void pixelColor()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, bitsPerPixel);
        QFETCH(bool, leastSignificantFirst);
        QFETCH(quint32, red);
        QFETCH(quint32, green);
        QFETCH(quint32, blue);
        QFETCH(QColor, color);
        QCOMPARE(X11PickInput::pixelColor(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bitsPerPixel,
                                          leastSignificantFirst, red, green, blue),
                 color);
    }

    // Escape cancels; Alt, Meta and F10 are the system's and go on; every other key pressed without Alt is kept.
    void keyAction_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<X11PickInput::KeyAction>("action");
        QTest::newRow("Escape") << 0xFF1Bu << X11PickInput::KeyAction::cancel;
        QTest::newRow("left Alt") << 0xFFE9u << X11PickInput::KeyAction::passOn;
        QTest::newRow("right Alt") << 0xFFEAu << X11PickInput::KeyAction::passOn;
        QTest::newRow("left Meta") << 0xFFE7u << X11PickInput::KeyAction::passOn;
        QTest::newRow("F10") << 0xFFC7u << X11PickInput::KeyAction::passOn;
        QTest::newRow("a") << quint32('a') << X11PickInput::KeyAction::keep;
        QTest::newRow("Return") << 0xFF0Du << X11PickInput::KeyAction::keep;
        QTest::newRow("F9") << 0xFFC6u << X11PickInput::KeyAction::keep;
        QTest::newRow("left Control") << 0xFFE3u << X11PickInput::KeyAction::keep;
        QTest::newRow("AltGr") << 0xFE03u << X11PickInput::KeyAction::keep;
        QTest::newRow("no symbol") << 0u << X11PickInput::KeyAction::keep;
    }
    void keyAction()
    {
        QFETCH(quint32, keysym);
        QFETCH(X11PickInput::KeyAction, action);
        QCOMPARE(X11PickInput::keyAction(keysym), action);
    }

    // Every set of the eight modifiers that leaves out the excluded ones, once each.
    void modifierSets_data()
    {
        QTest::addColumn<int>("excluded");
        QTest::addColumn<int>("count");
        QTest::newRow("none left out") << 0 << 256;
        QTest::newRow("without Mod1 (Alt)") << 0x08 << 128;
        QTest::newRow("without Shift and Lock") << 0x03 << 64;
    }
    void modifierSets()
    {
        QFETCH(int, excluded);
        QFETCH(int, count);
        const QList<std::uint16_t> sets = X11PickInput::modifierSets(std::uint16_t(excluded));
        QCOMPARE(sets.size(), count);
        QCOMPARE(sets.first(), std::uint16_t(0));
        QCOMPARE(QSet<std::uint16_t>(sets.begin(), sets.end()).size(), count);
        for (const std::uint16_t set : sets)
            QVERIFY(set <= 0xFF && !(set & excluded));
    }
};

QUORVEL_TEST_MAIN(TestX11PickInput)
#include "tst_x11_pick_input.moc"
