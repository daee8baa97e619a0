#include "app/time/timer_bar/time_text_label.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/paint_log.h"
#include "tests/support/test_environment.h"

#include <QImage>
#include <QScreen>
#include <QTest>

using namespace quorvel::app;

namespace {

// Where the label's white ink lies on black.
QRect inkOf(QWidget &label)
{
    label.setStyleSheet(QStringLiteral("color: white;"));
    label.resize(240, 40);
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 100)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// What the window shows now, as its backing store holds it (no fresh render).
QImage shown(QWidget &window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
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
            for (QWidget *label : {static_cast<QWidget *>(&plain), static_cast<QWidget *>(&time)})
                label->setFont(AppFonts::azeretMono(pixels, QFont::Thin));
            plain.setAlignment(Qt::Alignment(alignment));
            time.setAlignment(Qt::Alignment(alignment));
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

    // A tick that keeps the text's length repaints only the characters that changed, and the window then shows what
    // a label built with the new text shows; a text of another length repaints the whole label.
    void tick_repaintsOnlyTheCharactersThatChanged_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("whole");
        QTest::newRow("last digit") << "00:00:08"
                                    << "00:00:09" << false;
        QTest::newRow("minute") << "00:09:59"
                                << "00:10:00" << false;
        QTest::newRow("longer") << "59:59"
                                << "1:00:00" << true;
        QTest::newRow("negative") << "00:00:01"
                                  << "-00:00:01" << true;
    }
    void tick_repaintsOnlyTheCharactersThatChanged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, whole);
        const auto windowShowing = [](const QString &text) {
            auto window = std::make_unique<QWidget>();
            window->setStyleSheet(QStringLiteral("background: #202020;"));
            window->resize(240, 48);
            auto *label = new TimeTextLabel(text, window.get());
            label->setObjectName(QStringLiteral("time"));
            label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            label->setFont(AppFonts::azeretMono(24, QFont::Thin));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setGeometry(10, 4, 220, 40);
            window->show();
            return window;
        };
        auto ticking = windowShowing(before);
        QVERIFY(QTest::qWaitForWindowExposed(ticking.get()));
        shown(*ticking);
        auto *label = ticking->findChild<TimeTextLabel *>(QStringLiteral("time"));
        quorvel::tests::PaintLog paints(*label);
        label->setText(after);
        const QImage ticked = shown(*ticking);

        QVERIFY(!paints.regions.isEmpty());
        const QRect repainted = paints.all().boundingRect();
        if (whole) {
            QCOMPARE(repainted, label->rect());
        } else {
            // The changed characters are the right end of a right-aligned time: the strip starts past the middle.
            QVERIFY2(repainted.left() > label->width() / 2 && repainted.width() < label->width() / 2,
                     qPrintable(QStringLiteral("%1 px from %2").arg(repainted.width()).arg(repainted.left())));
        }
        auto fresh = windowShowing(after);
        QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
        QCOMPARE(ticked, shown(*fresh));
    }
};

QUORVEL_TEST_MAIN(TestTimeTextLabel)
#include "tst_time_text_label.moc"
