#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/widgets/frosted_glass.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QTextDocument>

using namespace std::chrono_literals;
using quorvel::app::AppColors;
using quorvel::app::CustomTopSnackBar;
using quorvel::app::SnackBarType;
using quorvel::app::ThemeNotifier;
using quorvel::app::TopSnackBarOptions;
using quorvel::engine::TopBanner;

Q_DECLARE_METATYPE(SnackBarType)

namespace {

constexpr QRgb kPrimary = 0xFF123456;
const QString kMessage = QStringLiteral("Backup completed.");

void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestCustomTopSnackBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_theme = std::make_unique<quorvel::tests::ScopedPrimaryColor>(kPrimary); }

    void cleanupTestCase() { m_theme.reset(); }

    void init() { m_window = quorvel::tests::programWindow(); }

    void cleanup() { m_window.reset(); }

    void kinds_data()
    {
        QTest::addColumn<SnackBarType>("kind");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QPointF>("cutOut");
        QTest::addColumn<QPointF>("solid");
        // Points of the 24-unit icon grid: where the sign is cut out of the circle, and where the circle is solid.
        QTest::newRow("info: blue, i") << SnackBarType::info << QColor::fromRgba(0xFF58B0F8) << QPointF(12, 14)
                                       << QPointF(12, 10);
        QTest::newRow("success: primary, check")
            << SnackBarType::success << QColor::fromRgba(kPrimary) << QPointF(10, 15.5) << QPointF(12, 10);
        QTest::newRow("error: red, exclamation")
            << SnackBarType::error << QColor::fromRgba(0xFFB9251B) << QPointF(12, 10) << QPointF(12, 14);
    }

    void kinds()
    {
        QFETCH(SnackBarType, kind);
        QFETCH(QColor, accent);
        QFETCH(QPointF, cutOut);
        QFETCH(QPointF, solid);
        QCOMPARE(quorvel::app::snackBarAccent(kind), accent);
        const QPainterPath icon = quorvel::app::snackBarIcon(kind);
        QVERIFY(!icon.contains(cutOut));
        QVERIFY(icon.contains(solid));
        QVERIFY(!icon.contains(QPointF(1, 12)));
    }

    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("gap");
        QTest::newRow("blanks only") << QStringLiteral("   ") << false << -1;
        QTest::newRow("tab and line feed, compact") << QStringLiteral("\t\n") << true << -1;
        QTest::newRow("a title") << QStringLiteral("Success") << false << 4;
        QTest::newRow("a title, compact") << QStringLiteral("Success") << true << 2;
    }

    // A title sits above the message with a gap; a blank one leaves out both: the notice is as high as one made
    // without a title.
    void title()
    {
        QFETCH(QString, title);
        QFETCH(bool, compact);
        QFETCH(int, gap);
        auto &notice = *new CustomTopSnackBar(title, kMessage, SnackBarType::info, compact, m_window.get());
        notice.setGeometry(0, 0, 368, notice.heightForWidth(368));
        notice.show();
        const auto *label = notice.findChild<QLabel *>(QStringLiteral("title"));
        QCOMPARE(label != nullptr, gap >= 0);
        if (label) {
            const auto *message = notice.findChild<QLabel *>(QStringLiteral("message"));
            QCOMPARE(message->y() - label->geometry().bottom() - 1, gap);
            QCOMPARE(label->font().pixelSize(), compact ? 13 : 16);
        } else {
            const CustomTopSnackBar untitled(QString(), kMessage, SnackBarType::info, compact);
            QCOMPARE(notice.height(), untitled.heightForWidth(368));
        }
    }

    // A notice that names a long path shows all of its text: the path wraps at its separators, the notice grows to
    // it, and the file name at its end shows. Where even that is taller than the window below the notice's top, the
    // path is cut in its middle with "…", its file name whole, and the whole message shows as the tool tip.
    void longPath_showsWhole_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("cut");
        QTest::newRow("panel of 700 px") << 700 << false;
        QTest::newRow("panel of 260 px") << 260 << true;
    }
    void longPath_showsWhole()
    {
        QFETCH(int, windowHeight);
        QFETCH(bool, cut);
        m_window->resize(428, windowHeight);
        const QString folder = quorvel::tests::longFolderPath();
        const QString fileName = QStringLiteral("Orders_Studio_Kwadrat_07.12.2026-11.12.2026.pdf");
        const QString message = QStringLiteral("Statement saved: ") + folder + fileName;
        TopBanner *notice =
            showCustomTopSnackBar(m_window.get(), message, QStringLiteral("Saved"), SnackBarType::success);
        notice->timeline()->pause();
        notice->timeline()->setCurrentTime(1200);
        auto *card = qobject_cast<CustomTopSnackBar *>(notice->content());
        QVERIFY(card);
        auto *label = card->findChild<QLabel *>(QStringLiteral("message"));
        QVERIFY(label);
        QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(notice->geometry().bottom() < windowHeight);
        const QString shown = card->shownMessage();
        QVERIFY2(shown.endsWith(fileName), qPrintable(shown));
        QCOMPARE(shown.contains(QChar(0x2026)), cut);
        QCOMPARE(label->toolTip().isEmpty(), !cut);
        // Every line of the message fits the label's width: nothing runs past its edge.
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setPlainText(label->text());
        document.setTextWidth(label->contentsRect().width());
        QVERIFY2(document.idealWidth() <= label->contentsRect().width(),
                 qPrintable(QString::number(document.idealWidth())));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(),
                                               QStringLiteral("notice_long_path_%1.png").arg(windowHeight)));
    }

    void secondNoticeReplacesFirst()
    {
        QPointer<TopBanner> first =
            showCustomTopSnackBar(m_window.get(), kMessage, QStringLiteral("One"), SnackBarType::info);
        QPointer<TopBanner> second =
            showCustomTopSnackBar(m_window.get(), kMessage, QStringLiteral("Two"), SnackBarType::error);
        QVERIFY(first->isHidden());
        QVERIFY(!second->isHidden());
        deleteLaterNow();
        QVERIFY(first.isNull());
        QCOMPARE(m_window->findChildren<TopBanner *>(), QList<TopBanner *>{second.data()});
    }

    void placement_data()
    {
        QTest::addColumn<std::optional<double>>("topOffset");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("top");
        QTest::newRow("below the header") << std::optional<double>() << false << 56 + 10;
        QTest::newRow("compact, below the header") << std::optional<double>() << true << 56 + 10;
        QTest::newRow("given offset") << std::optional<double>(146.4) << false << 146;
    }

    // At rest the notice's top is the offset; it keeps 16 px from the window's sides, the card 16 px more.
    void placement()
    {
        QFETCH(std::optional<double>, topOffset);
        QFETCH(bool, compact);
        QFETCH(int, top);
        TopSnackBarOptions options;
        options.compact = compact;
        options.topOffset = topOffset;
        auto *page = new QWidget(m_window.get());
        TopBanner *notice = showCustomTopSnackBar(page, kMessage, QString(), SnackBarType::info, options);
        QCOMPARE(notice->parentWidget(), m_window.get());
        notice->timeline()->pause();
        notice->timeline()->setCurrentTime(1200);
        QCOMPARE(notice->geometry().topLeft(), QPoint(16, top));
        QCOMPARE(notice->width(), 400 - 32);
        const auto *card = qobject_cast<CustomTopSnackBar *>(notice->content());
        QCOMPARE(card->isCompact(), compact);
        QCOMPARE(card->mapTo(m_window.get(), card->cardRect().topLeft()), QPoint(32, top));
        QCOMPARE(card->cardRect().width(), 400 - 64);
    }

    void course_data()
    {
        QTest::addColumn<std::optional<int>>("duration");
        QTest::addColumn<int>("stay");
        QTest::newRow("default") << std::optional<int>() << 2000;
        QTest::newRow("shorter") << std::optional<int>(800) << 800;
    }

    // In over 1200 ms, at rest for the duration, out over 550 ms, then gone.
    void course()
    {
        QFETCH(std::optional<int>, duration);
        QFETCH(int, stay);
        TopSnackBarOptions options;
        if (duration)
            options.duration = std::chrono::milliseconds(*duration);
        QPointer<TopBanner> notice =
            showCustomTopSnackBar(m_window.get(), kMessage, QStringLiteral("Error"), SnackBarType::error, options);
        QAbstractAnimation *timeline = notice->timeline();
        timeline->pause();
        QVERIFY(notice->y() < notice->restingTop());
        timeline->setCurrentTime(1200 + stay - 1);
        QCOMPARE(notice->y(), notice->restingTop());
        QVERIFY(!notice->isLeaving());
        timeline->setCurrentTime(1200 + stay + 1);
        QVERIFY(notice->isLeaving());
        timeline->setCurrentTime(1200 + stay + 549);
        QVERIFY(!notice->isHidden());
        timeline->setCurrentTime(1200 + stay + 550);
        deleteLaterNow();
        QVERIFY(notice.isNull());
    }

    void textReadsOnWhatShowsThrough_data()
    {
        QTest::addColumn<SnackBarType>("kind");
        QTest::addColumn<QColor>("page");
        QTest::addColumn<bool>("darkCards");
        QTest::newRow("info over a white sheet") << SnackBarType::info << AppColors::sheetBackground() << false;
        QTest::newRow("info over the dark panel") << SnackBarType::info << AppColors::screenBackground() << false;
        QTest::newRow("success over a white sheet") << SnackBarType::success << AppColors::sheetBackground() << false;
        QTest::newRow("error over a white sheet") << SnackBarType::error << AppColors::sheetBackground() << false;
        QTest::newRow("error over the dark panel") << SnackBarType::error << AppColors::screenBackground() << false;
        QTest::newRow("info over order cards") << SnackBarType::info << AppColors::sheetBackground() << true;
        QTest::newRow("success over order cards") << SnackBarType::success << AppColors::sheetBackground() << true;
        QTest::newRow("error over order cards") << SnackBarType::error << AppColors::sheetBackground() << true;
    }

    // The texts and the icon take white or near-black by the card's ground as it shows, whichever reads at 4.5:1
    // everywhere on it: the notice's face read off its picture along its foot, where no text is. Over a white sheet
    // with dark order cards under part of it, the face covers enough of them for one colour to read on all of it.
    void textReadsOnWhatShowsThrough()
    {
        QFETCH(SnackBarType, kind);
        QFETCH(QColor, page);
        QFETCH(bool, darkCards);
        QPalette ground = m_window->palette();
        ground.setColor(QPalette::Window, page);
        m_window->setPalette(ground);
        m_window->setAutoFillBackground(true);
        if (darkCards) {
            for (const int left : {16, 230}) {
                auto *orderCard = new QWidget(m_window.get());
                orderCard->setAutoFillBackground(true);
                QPalette colours = orderCard->palette();
                colours.setColor(QPalette::Window, AppColors::orderCard());
                orderCard->setPalette(colours);
                orderCard->setGeometry(left, 0, 150, 400);
                orderCard->show();
            }
        }
        TopBanner *notice = showCustomTopSnackBar(m_window.get(), kMessage, QStringLiteral("Title"), kind);
        notice->timeline()->pause();
        notice->timeline()->setCurrentTime(1200);
        const auto *card = qobject_cast<CustomTopSnackBar *>(notice->content());
        QTRY_VERIFY(card->textColor() == AppColors::textOnDark() || card->textColor() == AppColors::textOnLight());
        const auto worst = [&] {
            const QImage picture = m_window->grab().toImage();
            const QRect face(card->mapTo(m_window.get(), card->cardRect().topLeft()), card->cardRect().size());
            double least = 21.0;
            for (int x = face.left() + 14; x < face.right() - 14; x += 4)
                least = std::min(least,
                                 AppColors::contrastRatio(card->textColor(), picture.pixelColor(x, face.bottom() - 4)));
            return least;
        };
        QTRY_VERIFY2(worst() >= AppColors::kTextContrast,
                     qPrintable(QStringLiteral("%1: %2").arg(card->textColor().name()).arg(worst())));
        const auto *message = card->findChild<QLabel *>(QStringLiteral("message"));
        QCOMPARE(message->palette().color(QPalette::WindowText), card->textColor());
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(),
                                               QStringLiteral("notice_%1.png").arg(QTest::currentDataTag())));
    }

    // What shows through changes while the notice stands (it slides in under the panel's dark header, a card moves
    // below it): where the face must cover more of a darker patch, the face's style changes while the texts keep their
    // colour. After each change the texts are drawn in the colour chosen for the ground, as the icon is.
    void textFollowsTheGroundAsItChanges_data() { quorvel::tests::addPrimaryRows(); }
    void textFollowsTheGroundAsItChanges()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        m_window = quorvel::tests::programWindow();
        TopBanner *notice = showCustomTopSnackBar(m_window.get(), kMessage, QStringLiteral("Title"),
                                                  SnackBarType::success);
        notice->timeline()->pause();
        notice->timeline()->setCurrentTime(1200);
        const auto *card = qobject_cast<CustomTopSnackBar *>(notice->content());
        auto *message = card->findChild<QLabel *>(QStringLiteral("message"));
        auto *glass = card->findChild<quorvel::engine::FrostedGlass *>();
        QVERIFY(glass);
        // The message's pixel that stands out most from its corner (the face): the colour its text is drawn in.
        const auto drawnText = [&] {
            const QImage picture = message->grab().toImage();
            const QColor face = picture.pixelColor(0, 0);
            QColor text = face;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor pixel = picture.pixelColor(x, y);
                    if (AppColors::contrastRatio(pixel, face) > AppColors::contrastRatio(text, face))
                        text = pixel;
                }
            }
            return text;
        };
        for (const QColor &darkest : {QColor(0xFFFFFF), QColor(0xA0A0A0), QColor(0x707070), QColor(0xFFFFFF)}) {
            emit glass->groundRangeChanged(QColor(0xFFFFFF), darkest);
            QTRY_VERIFY2(AppColors::contrastRatio(drawnText(), card->textColor()) < 1.5,
                         qPrintable(QStringLiteral("over white and %1: drawn %2, chosen %3")
                                        .arg(darkest.name(), drawnText().name(), card->textColor().name())));
        }
    }

    void withoutContextShowsNothing()
    {
        QCOMPARE(showCustomTopSnackBar(nullptr, kMessage, QString(), SnackBarType::info), nullptr);
    }

private:
    std::unique_ptr<quorvel::tests::ScopedPrimaryColor> m_theme;
    std::unique_ptr<QWidget> m_window;
};

QUORVEL_TEST_MAIN(TestCustomTopSnackBar)
#include "tst_custom_top_snack_bar.moc"
