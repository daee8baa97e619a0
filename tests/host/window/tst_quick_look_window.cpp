#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/quick_look_channel.h"
#include "host/os/memory_display_info.h"
#include "host/window/quick_look_content.h"
#include "host/window/quick_look_window.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::await;
namespace names = engine::channel_names;
using Kind = QuickLookContent::Kind;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QVariantMap pathArguments(const QVariant &path)
{
    QVariantMap arguments;
    arguments.insert(names::kPathArgument, path);
    return arguments;
}

QCoro::Task<QVariant> nothing()
{
    co_return QVariant();
}

} // namespace

// The host's quick look: what it shows of a file, where its window stands, and the channel that opens and closes it
// and tells the application when it has closed.
class TestQuickLookWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_place;
    QStringList m_thumbnailsAsked;
    engine::BinaryMessenger m_messenger;
    MemoryDisplayInfo m_display;
    int m_closedHeard = 0;

    QString path(const QString &name) const { return m_place->filePath(name); }
    QuickLookContent::ThumbnailSource thumbnails()
    {
        // The desktop has a thumbnail of PDF files only.
        return [this](const QString &file, int size) -> std::optional<QImage> {
            m_thumbnailsAsked << QFileInfo(file).fileName();
            if (!file.endsWith(QLatin1String(".pdf")))
                return std::nullopt;
            QImage thumbnail(size / 7, size / 5, QImage::Format_RGB32);
            thumbnail.fill(Qt::white);
            return thumbnail;
        };
    }
    QVariant call(const QString &method, const QVariant &arguments = {})
    {
        return await(engine::MethodChannel(names::kQuickLook, m_messenger).invokeMethod(method, arguments));
    }
    static QWidget *previewWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("quickLookPreview") && widget->isVisible())
                return widget;
        return nullptr;
    }

private slots:
    void init()
    {
        m_place = std::make_unique<QTemporaryDir>();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path(QStringLiteral("small.PNG")), "PNG"));
        QVERIFY(picture.save(path(QStringLiteral("anim.gif")), "PNG")); // decodable, yet never shown as a picture
        writeFile(path(QStringLiteral("damaged.png")), "\x89PNG\r\n\x1a\n broken");
        writeFile(path(QStringLiteral("empty.txt")), QByteArray());
        writeFile(path(QStringLiteral("notes.md")), "Zażółć gęślą jaźń\n");
        writeFile(path(QStringLiteral("legacy.txt")), "Za\xbf\xf3\xb3\xe6"); // Windows-1250, not UTF-8
        writeFile(path(QStringLiteral("offer.pdf")), "%PDF-1.4");
        writeFile(path(QStringLiteral("data.bin")), "\x01\x02");
        QVERIFY(!tests::makeNamedPipe(path(QStringLiteral("pipe.png"))).isEmpty());
        QVERIFY(!tests::makeNamedPipe(path(QStringLiteral("pipe.txt"))).isEmpty());
        m_thumbnailsAsked.clear();
        m_closedHeard = 0;
        engine::MethodChannel(names::kQuickLook, m_messenger, engine::MethodChannel::End::application)
            .setMethodCallHandler([this](const engine::MethodCall &call) {
                if (call.method == names::kPreviewClosed)
                    ++m_closedHeard;
                return nothing();
            });
    }

    void load_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("thumbnailAsked");
        QTest::newRow(".PNG is a picture") << QStringLiteral("small.PNG") << int(Kind::picture) << false;
        QTest::newRow(".gif is never shown") << QStringLiteral("anim.gif") << int(Kind::notice) << false;
        QTest::newRow("damaged .png: thumbnail, then notice")
            << QStringLiteral("damaged.png") << int(Kind::notice) << true;
        QTest::newRow("empty .txt: thumbnail, then notice") << QStringLiteral("empty.txt") << int(Kind::notice) << true;
        QTest::newRow("text") << QStringLiteral("notes.md") << int(Kind::text) << false;
        QTest::newRow("other file with a thumbnail") << QStringLiteral("offer.pdf") << int(Kind::thumbnail) << true;
        QTest::newRow("other file without one") << QStringLiteral("data.bin") << int(Kind::notice) << true;
        QTest::newRow("missing file") << QStringLiteral("gone.txt") << int(Kind::notice) << true;
        // Nobody writes to them: reading them would wait for ever.
        QTest::newRow("named pipe named .png") << QStringLiteral("pipe.png") << int(Kind::notice) << true;
        QTest::newRow("named pipe named .txt") << QStringLiteral("pipe.txt") << int(Kind::notice) << true;
    }
    void load()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, thumbnailAsked);
        const QuickLookContent content = QuickLookContent::load(path(name), thumbnails());
        QCOMPARE(int(content.kind), kind);
        QVERIFY(content.loaded);
        QCOMPARE(!m_thumbnailsAsked.isEmpty(), thumbnailAsked);
        if (kind == int(Kind::notice))
            QCOMPARE(content.text, QStringLiteral("No preview available."));
    }

    void text_decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("expected");
        const QByteArray polish = QStringLiteral("żółw").toUtf8();
        QTest::newRow("UTF-8") << polish << false << QStringLiteral("żółw");
        QTest::newRow("byte-order mark stays") << QByteArray("\xef\xbb\xbfok") << false << QStringLiteral("\ufeffok");
        QTest::newRow("not UTF-8: the legacy code page")
            << QByteArray("Za\xbf\xf3\xb3\xe6") << false << QStringLiteral("Zażółć");
        // The read limit cut "ł" (two bytes) after its first byte: the rest is still UTF-8.
        QTest::newRow("cut inside a character") << polish.left(polish.size() - 2) << true << QStringLiteral("żó");
        QTest::newRow("cut inside a 4-byte character") << QByteArray("ab\xf0\x9f\x98") << true << QStringLiteral("ab");
        QTest::newRow("an unfinished end that was not cut is no UTF-8")
            << polish.left(polish.size() - 2) << false << QStringLiteral("\u0139\u013D\u0102\u0142\u0139");
    }
    void text_decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(QString, expected);
        QCOMPARE(QuickLookContent::decodeText(bytes, cut, QLocale(QLocale::Polish)), expected);
    }

    // A text longer than the read limit shows its first 204,800 bytes; when the limit falls inside a character the
    // text is still read as UTF-8.
    void longText_isCutAtTheLimitAndStaysUtf8()
    {
        QByteArray bytes = QByteArray(QuickLookContent::kTextReadLimit - 1, 'a') + QStringLiteral("ł").toUtf8();
        bytes += QByteArray(500, 'b');
        writeFile(path(QStringLiteral("long.log")), bytes);
        const std::optional<QString> text = QuickLookContent::readTextFile(path(QStringLiteral("long.log")));
        QVERIFY(text);
        QCOMPARE(text->size(), QuickLookContent::kTextReadLimit - 1);
        QVERIFY(!text->contains(QChar(0xFFFD)));
        QVERIFY(!text->contains(u'b'));
    }

    void geometry()
    {
        QCOMPARE(QuickLookWindow::previewRect(QRect(0, 0, 1920, 1040)), QRect(360, 156, 1200, 728));
        QCOMPARE(QuickLookWindow::previewRect(QRect(100, 50, 1000, 700)), QRect(250, 155, 700, 489));
        QCOMPARE(QuickLookWindow::previewRect(QRect(0, 0, 3840, 2160)), QRect(1320, 630, 1200, 900));
        // A 16 by 16 picture grows to the largest square that fits, centred.
        QCOMPARE(QuickLookWindow::pictureRect(QSize(16, 16), QRect(0, 0, 1200, 728)), QRect(236, 0, 728, 728));
        QCOMPARE(QuickLookWindow::pictureRect(QSize(400, 100), QRect(0, 0, 1200, 728)), QRect(0, 214, 1200, 300));
    }

    // Bad arguments answer null and open nothing; previewFile opens one window, a second file loads into the same
    // window where it stands without previewClosed; Esc closes it and the application hears of it once.
    void channel_opensReusesAndCloses()
    {
        QuickLookChannel channel(m_messenger, nullptr, m_display, thumbnails());
        QCOMPARE(call(names::kPreviewFile, pathArguments(QString())), QVariant());
        QCOMPARE(call(names::kPreviewFile), QVariant());
        QCOMPARE(call(names::kPreviewFile, pathArguments(42)), QVariant());
        QCOMPARE(call(names::kTogglePreview, pathArguments(QString())), QVariant());
        QVERIFY(!channel.quickLook());
        QCOMPARE(call(names::kClosePreview), QVariant());
        QTest::qWait(20);
        QCOMPARE(m_closedHeard, 0);

        QCOMPARE(call(names::kPreviewFile, pathArguments(path(QStringLiteral("small.PNG")))), QVariant());
        QWidget *window = channel.quickLook()->previewWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->geometry(), QRect(360, 156, 1200, 728));
        window->move(40, 30);
        QCOMPARE(call(names::kPreviewFile, pathArguments(path(QStringLiteral("notes.md")))), QVariant());
        QCOMPARE(channel.quickLook()->previewWindow(), window);
        QCOMPARE(window->pos(), QPoint(40, 30));
        QCOMPARE(int(channel.quickLook()->content().kind), int(Kind::text));
        QTest::qWait(20);
        QCOMPARE(m_closedHeard, 0);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(
                window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") + QStringLiteral("/quick_look_text.png")));

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!channel.quickLook()->isOpen());
        QTRY_COMPARE(m_closedHeard, 1);
        QTRY_VERIFY(!previewWindow());
        QCOMPARE(call(names::kClosePreview), QVariant());
        QTest::qWait(20);
        QCOMPARE(m_closedHeard, 1);
    }

    // The host has no catalogs: a file without a preview shows the notice the call brings, in the application's
    // language; a call without a usable one gets the English notice.
    void channel_showsTheNoticeItIsSent_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("notice");
        QTest::addColumn<QString>("shown");
        const QString english = QStringLiteral("No preview available.");
        QTest::newRow("Polish") << names::kPreviewFile << QVariant(QStringLiteral("Podgląd niedostępny."))
                                << "Podgląd niedostępny.";
        QTest::newRow("Polish, toggled open")
            << names::kTogglePreview << QVariant(QStringLiteral("Podgląd niedostępny.")) << "Podgląd niedostępny.";
        QTest::newRow("none") << names::kPreviewFile << QVariant() << english;
        QTest::newRow("empty") << names::kPreviewFile << QVariant(QString()) << english;
        QTest::newRow("blank") << names::kPreviewFile << QVariant(QStringLiteral("  ")) << english;
        QTest::newRow("not a text") << names::kPreviewFile << QVariant(42) << english;
    }
    void channel_showsTheNoticeItIsSent()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, notice);
        QFETCH(QString, shown);
        QuickLookChannel channel(m_messenger, nullptr, m_display, thumbnails());
        QVariantMap arguments = pathArguments(path(QStringLiteral("data.bin")));
        if (notice.isValid())
            arguments.insert(names::kNoticeArgument, notice);
        QCOMPARE(call(method, arguments), QVariant());
        QVERIFY(channel.quickLook() && channel.quickLook()->isOpen());
        QCOMPARE(int(channel.quickLook()->content().kind), int(Kind::notice));
        QCOMPARE(channel.quickLook()->content().text, shown);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR") && method == names::kPreviewFile &&
            shown != QuickLookContent::kNotice)
            QVERIFY(channel.quickLook()->previewWindow()->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                                                      QStringLiteral("/quick_look_notice_pl.png")));
        channel.quickLook()->closePreviewWindow();
        QTRY_COMPARE(m_closedHeard, 1);
    }

    // togglePreview closes an open preview whatever path it carries; closePreview closes it too.
    void channel_toggleAndClose()
    {
        QuickLookChannel channel(m_messenger, nullptr, m_display, thumbnails());
        call(names::kTogglePreview, pathArguments(path(QStringLiteral("offer.pdf"))));
        QVERIFY(channel.quickLook()->isOpen());
        call(names::kTogglePreview, pathArguments(path(QStringLiteral("other.txt"))));
        QVERIFY(!channel.quickLook()->isOpen());
        QTRY_COMPARE(m_closedHeard, 1);
        call(names::kPreviewFile, pathArguments(path(QStringLiteral("small.PNG"))));
        call(names::kClosePreview);
        QVERIFY(!channel.quickLook()->isOpen());
        QTRY_COMPARE(m_closedHeard, 2);
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException, call(QStringLiteral("previewFiles")));
    }

    // The main window serves the channel; its end closes an open preview first, and the application hears it.
    void mainWindow_servesTheChannelAndClosesThePreviewAtItsEnd()
    {
        tests::HostPanel panel;
        int closed = 0;
        engine::MethodChannel(names::kQuickLook, panel.messenger, engine::MethodChannel::End::application)
            .setMethodCallHandler([&closed](const engine::MethodCall &call) {
                closed += call.method == names::kPreviewClosed;
                return nothing();
            });
        QVERIFY(panel.create());
        panel.invoke(names::kQuickLook, names::kPreviewFile, pathArguments(path(QStringLiteral("notes.md"))));
        QVERIFY(previewWindow());
        panel.window->destroyWindow();
        QTRY_COMPARE(closed, 1);
        QTRY_VERIFY(!previewWindow());
    }
};

QUORVEL_TEST_MAIN(TestQuickLookWindow)
#include "tst_quick_look_window.moc"
