#include "app/time/timer_bar/time_text_label.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QImage>
#include <QTest>

using namespace quorvel::app;

namespace {

// Where the label's white ink lies on black.
QRect inkOf(QLabel &label)
{
    label.setStyleSheet(QStringLiteral("QLabel { color: white; background: black; }"));
    label.resize(240, 40);
    const QImage image = label.grab().toImage();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 100)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class TestTimeTextLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quorvel::engine::FontLoader::loadBundledFonts(); }

    // The running time lies where a plain label puts it, for each alignment, and follows a new font.
    void drawsWhereAPlainLabelDraws_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("left") << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("centre") << int(Qt::AlignCenter);
    }
    void drawsWhereAPlainLabelDraws()
    {
        QFETCH(int, alignment);
        // One label for both sizes: the characters it keeps are laid out again for the new font.
        TimeTextLabel time(QStringLiteral("01 : 23 : 45"));
        for (const int pixels : {20, 28}) {
            PlainLabel plain(QStringLiteral("01 : 23 : 45"));
            for (QLabel *label : {static_cast<QLabel *>(&plain), static_cast<QLabel *>(&time)}) {
                label->setFont(AppFonts::azeretMono(pixels, QFont::Thin));
                label->setAlignment(Qt::Alignment(alignment));
            }
            const QRect expected = inkOf(plain);
            const QRect drawn = inkOf(time);
            QVERIFY(!expected.isEmpty());
            QVERIFY2(qAbs(drawn.left() - expected.left()) <= 1 && qAbs(drawn.right() - expected.right()) <= 1 &&
                         qAbs(drawn.top() - expected.top()) <= 1 && qAbs(drawn.bottom() - expected.bottom()) <= 1,
                     qPrintable(QStringLiteral("%1 px: drawn %2,%3 %4x%5, plain %6,%7 %8x%9")
                                    .arg(pixels)
                                    .arg(drawn.x())
                                    .arg(drawn.y())
                                    .arg(drawn.width())
                                    .arg(drawn.height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
    }
};

QUORVEL_TEST_MAIN(TestTimeTextLabel)
#include "tst_time_text_label.moc"
