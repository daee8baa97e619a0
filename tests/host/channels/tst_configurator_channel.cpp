#include "engine/channels/platform_exception.h"
#include "engine/platform/picture_file.h"
#include "host/bootstrap_mode.h"
#include "host/channels/configurator_channel.h"
#include "host/channels/logo_copy.h"
#include "host/window/popover_geometry.h"
#include "host/window/popover_tray.h"
#include "tests/host/host_panel.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::HostPanel;
using Value = RegistryStore::Value;
using Stored = QList<QPair<QString, Value>>;

namespace {

QVariantMap answers()
{
    QVariantMap map;
    map.insert(QStringLiteral("step"), 3);
    map.insert(QStringLiteral("language"), QStringLiteral("pl"));
    map.insert(QStringLiteral("dateFormat"), QStringLiteral("dmyDots"));
    map.insert(QStringLiteral("directoryPath"), QStringLiteral("/home/ala/Zlecenia"));
    map.insert(QStringLiteral("catalogName"), QStringLiteral("Orders"));
    map.insert(QStringLiteral("hourlyRate"), QStringLiteral("120"));
    map.insert(QStringLiteral("monthlyGoal"), QStringLiteral("8000"));
    map.insert(QStringLiteral("clientName"), QStringLiteral("Żabka Sp. z o.o."));
    map.insert(QStringLiteral("logoPath"), QStringLiteral("/home/ala/logo.png"));
    map.insert(QStringLiteral("orderFormatPreset"), 2);
    return map;
}

// The patterns of a name filter in the dialog's form "Label (*.a *.b)".
QStringList patternsOf(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    return filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QVariantMap without(QVariantMap map, const QString &key)
{
    map.remove(key);
    return map;
}

QVariantMap with(QVariantMap map, const QString &key, const QVariant &value)
{
    map.insert(key, value);
    return map;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small picture of one colour, as PNG bytes.
QByteArray png(Qt::GlobalColor color, QSize size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

class TestConfiguratorChannel : public QObject {
    Q_OBJECT

    QVariant call(HostPanel &panel, const QString &method, const QVariant &arguments = {})
    {
        return panel.invoke(engine::channel_names::kConfigurator, method, arguments);
    }

private slots:
    void progress_roundTrips_data()
    {
        QTest::addColumn<QVariantMap>("saved");
        QTest::addColumn<QVariantMap>("loaded");
        QTest::newRow("every answer") << answers() << answers();
        QTest::newRow("an empty text deletes its value") << with(answers(), QStringLiteral("catalogName"), QString())
                                                         << without(answers(), QStringLiteral("catalogName"));
        QTest::newRow("a text of the wrong type deletes its value")
            << with(answers(), QStringLiteral("clientName"), 7) << without(answers(), QStringLiteral("clientName"));
        QTest::newRow("a 64-bit step keeps its low 32 bits")
            << with(answers(), QStringLiteral("step"), QVariant(qlonglong(0x100000005LL)))
            << with(answers(), QStringLiteral("step"), 5);
        QTest::newRow("a missing preset deletes its value") << without(answers(), QStringLiteral("orderFormatPreset"))
                                                            << without(answers(), QStringLiteral("orderFormatPreset"));
        QTest::newRow("screen recording kept as a bool")
            << with(answers(), QStringLiteral("screenRecordingGranted"), true)
            << with(answers(), QStringLiteral("screenRecordingGranted"), true);
    }

    void progress_roundTrips()
    {
        QFETCH(QVariantMap, saved);
        QFETCH(QVariantMap, loaded);
        HostPanel panel(false);
        QVERIFY(panel.create());
        QCOMPARE(call(panel, engine::channel_names::kSaveProgress, answers()), QVariant());
        QCOMPARE(call(panel, engine::channel_names::kSaveProgress, saved), QVariant());
        QCOMPARE(call(panel, engine::channel_names::kLoadProgress).toMap(), loaded);
    }

    void saveProgress_keepsScreenRecordingWhenNotGiven()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        QCOMPARE(call(panel, engine::channel_names::kRequestScreenRecording), QVariant(true));
        QCOMPARE(call(panel, engine::channel_names::kCheckScreenRecording), QVariant(true));
        call(panel, engine::channel_names::kSaveProgress, answers());
        QCOMPARE(
            call(panel, engine::channel_names::kLoadProgress).toMap().value(QStringLiteral("screenRecordingGranted")),
            QVariant(true));
        // Not a map: nothing is written.
        call(panel, engine::channel_names::kSaveProgress, QStringLiteral("step 4"));
        QCOMPARE(call(panel, engine::channel_names::kLoadProgress).toMap().value(QStringLiteral("step")), QVariant(3));
    }

    void loadProgress_isNullWithoutProgress()
    {
        HostPanel panel(false);
        panel.registry.write(registry_names::kBootstrapKey, QStringLiteral("BootstrapLanguage"),
                             Value::string(QStringLiteral("pl")));
        QVERIFY(panel.create());
        QCOMPARE(call(panel, engine::channel_names::kLoadProgress), QVariant());
        QCOMPARE(call(panel, engine::channel_names::kCheckScreenRecording), QVariant(false));
        // A progress value of a type that cannot be read still counts: the map is empty, not null.
        panel.registry.write(registry_names::kBootstrapKey, QStringLiteral("ProgressLanguage"), Value::dword(1));
        QCOMPARE(call(panel, engine::channel_names::kLoadProgress), QVariant(QVariantMap()));
    }

    void completeSetup_makesTheAnswersFinal()
    {
        HostPanel panel(false);
        panel.display.setDpi(144);
        panel.display.setWorkAreas({QRect(0, 0, 2560, 1400)});
        QVERIFY(panel.create());
        call(panel, engine::channel_names::kSaveProgress, answers());
        QCOMPARE(call(panel, engine::channel_names::kCompleteSetup, without(answers(), QStringLiteral("step"))),
                 QVariant());

        QCOMPARE(panel.bootstrapValue(registry_names::kConfigComplete), std::optional(Value::dword(1)));
        for (const QString &name : registry_names::kProgressValues)
            QVERIFY2(!panel.bootstrapValue(name), qPrintable(name));
        QVERIFY(!panel.bootstrapValue(registry_names::kProgressOrderFormatPreset));
        QCOMPARE(panel.bootstrapValue(QStringLiteral("BootstrapClientName")),
                 std::optional(Value::string(QStringLiteral("Żabka Sp. z o.o."))));
        const auto host = [&panel](const QString &name) {
            return panel.registry.readDWord(registry_names::kHostKey, name);
        };
        // The normal panel of the 144-DPI row (640 by 1045) in the top-right corner, 15 pixels from both edges.
        QCOMPARE(host(registry_names::kWindowLeft), std::optional<quint32>(1905));
        QCOMPARE(host(registry_names::kWindowTop), std::optional<quint32>(15));
        QCOMPARE(host(registry_names::kWindowRight), std::optional<quint32>(2545));
        QCOMPARE(host(registry_names::kWindowBottom), std::optional<quint32>(1060));
        QCOMPARE(host(registry_names::kWindowDpi), std::optional<quint32>(144));
        QVERIFY(!host(registry_names::kWindowRectLogical));
        // The next start is in normal mode.
        QVERIFY(!BootstrapMode::isConfiguratorMode(panel.registry));
    }

    void completeSetup_withoutAMap_stillCompletes()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        call(panel, engine::channel_names::kSaveProgress, answers());
        QCOMPARE(call(panel, engine::channel_names::kCompleteSetup), QVariant());
        QCOMPARE(panel.bootstrapValue(registry_names::kConfigComplete), std::optional(Value::dword(1)));
        QCOMPARE(call(panel, engine::channel_names::kLoadProgress), QVariant());
        QVERIFY(!panel.bootstrapValue(QStringLiteral("BootstrapLanguage")));
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kWindowLeft),
                 std::optional<quint32>(1482));
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kWindowBottom),
                 std::optional<quint32>(710));
    }

    // The first normal start after the set-up shows the panel where the tray's Position > Top Right puts it.
    void completeSetup_firstNormalStartIsAtTheTopRightCorner_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("96 DPI") << 96u << QRect(0, 0, 1920, 1040) << QRect(1482, 10, 428, 700);
        QTest::newRow("144 DPI") << 144u << QRect(0, 0, 2560, 1400) << QRect(1905, 15, 640, 1045);
        QTest::newRow("work area off the origin") << 96u << QRect(-1920, 40, 1920, 1000) << QRect(-438, 50, 428, 700);
    }

    void completeSetup_firstNormalStartIsAtTheTopRightCorner()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, workArea);
        QFETCH(QRect, shown);
        HostPanel configurator(false);
        configurator.display.setDpi(dpi);
        configurator.display.setWorkAreas({workArea});
        QVERIFY(configurator.create());
        call(configurator, engine::channel_names::kSaveProgress, answers());
        call(configurator, engine::channel_names::kCompleteSetup, without(answers(), QStringLiteral("step")));
        configurator.window.reset();

        HostPanel normal;
        normal.registry.setKeys(configurator.registry.keys());
        normal.display.setDpi(dpi);
        normal.display.setWorkAreas({workArea});
        QVERIFY(normal.create());
        QCOMPARE(normal.window->geometry(), shown);
        normal.window->tray()->action(PopoverGeometry::kTopRight)->trigger();
        QCOMPARE(normal.window->geometry(), shown);
    }

    void bootstrapData_isHandedOverOnceInNormalMode()
    {
        HostPanel configurator(false);
        QVERIFY(configurator.create());
        call(configurator, engine::channel_names::kCompleteSetup,
             with(without(answers(), QStringLiteral("step")), QStringLiteral("screenRecordingGranted"), false));
        configurator.window.reset();

        HostPanel normal;
        normal.registry.setKeys(configurator.registry.keys());
        QVERIFY(normal.create());
        QVERIFY(!normal.window->isConfiguratorMode());
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, call(normal, engine::channel_names::kLoadProgress));
        const QVariantMap expected =
            with(without(answers(), QStringLiteral("step")), QStringLiteral("screenRecordingGranted"), false);
        QCOMPARE(normal.invoke(engine::channel_names::kBootstrap, engine::channel_names::kGetBootstrapData).toMap(),
                 expected);
        QCOMPARE(normal.invoke(engine::channel_names::kBootstrap, engine::channel_names::kClearBootstrapData),
                 QVariant());
        QCOMPARE(normal.invoke(engine::channel_names::kBootstrap, engine::channel_names::kGetBootstrapData),
                 QVariant());
        QCOMPARE(normal.bootstrapValue(registry_names::kConfigComplete), std::optional(Value::dword(1)));
        QVERIFY(normal.registry.keys().value(registry_names::kBootstrapKey).size() == 1);
    }

    void bootstrapData_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QVariant>("expected");
        QVariantMap recordingOnly;
        recordingOnly.insert(QStringLiteral("screenRecordingGranted"), true);
        QTest::newRow("nothing stored") << Stored() << QVariant();
        QTest::newRow("only screen recording")
            << Stored{{QStringLiteral("BootstrapScreenRecording"), Value::dword(1)}} << QVariant(recordingOnly);
        QTest::newRow("a text of another type is absent")
            << Stored{{QStringLiteral("BootstrapLanguage"), Value::dword(1)}} << QVariant();
    }

    void bootstrapData()
    {
        QFETCH(Stored, stored);
        QFETCH(QVariant, expected);
        HostPanel panel;
        for (const auto &[name, value] : stored)
            panel.registry.write(registry_names::kBootstrapKey, name, value);
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kBootstrap, engine::channel_names::kGetBootstrapData), expected);
    }

    void pickers_answerTheChoiceOrNull()
    {
        QTemporaryDir pictures;
        const QString logo = pictures.filePath(QStringLiteral("Logo.PNG"));
        QVERIFY(write(logo, png(Qt::red)));
        HostPanel panel(false);
        QVERIFY(panel.create());
        panel.dialogs->addChoice(QStringLiteral("/home/ala/Zlecenia"));
        panel.dialogs->addChoice(std::nullopt);
        QCOMPARE(call(panel, engine::channel_names::kPickDirectory), QVariant(QStringLiteral("/home/ala/Zlecenia")));
        QCOMPARE(call(panel, engine::channel_names::kPickDirectory), QVariant());

        panel.dialogs->addChoice(std::nullopt);
        QCOMPARE(call(panel, engine::channel_names::kPickLogo), QVariant());
        QCOMPARE(panel.dialogs->lastNameFilters(), ConfiguratorChannel::logoNameFilters());

        panel.dialogs->addChoice(logo);
        const QString copy = call(panel, engine::channel_names::kPickLogo).toString();
        QCOMPARE(copy, ConfiguratorChannel::defaultLogoFolder() + QStringLiteral("/logo_Logo.PNG"));
        QVERIFY(copy.startsWith(quorvel::tests::TestEnvironment::current()->root()));
        QCOMPARE(read(copy), png(Qt::red));

        // The same name from another folder replaces the copy.
        QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("other")));
        const QString other = pictures.filePath(QStringLiteral("other/Logo.PNG"));
        QVERIFY(write(other, png(Qt::blue)));
        panel.dialogs->addChoice(other);
        QCOMPARE(call(panel, engine::channel_names::kPickLogo), QVariant(copy));
        QCOMPARE(read(copy), png(Qt::blue));
    }

    // The picked file is checked through the bounds of every picture the program reads before anything is copied,
    // off the window's thread: what is no picture within them is refused with why, and neither copied nor kept in
    // place of the logo copied before. A named pipe is never opened, so the pick never waits on it.
    void pickLogo_refusesWhatIsNoPictureWithinTheBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "pipe" << engine::channel_names::kLogoNotAFile;
        QTest::newRow("folder") << "folder" << engine::channel_names::kLogoNotAFile;
        QTest::newRow("gone") << "gone" << engine::channel_names::kLogoMissing;
        QTest::newRow("a file past the bound") << "large" << engine::channel_names::kLogoTooLarge;
        QTest::newRow("truncated PNG") << "truncated" << engine::channel_names::kLogoNotAPicture;
        QTest::newRow("text named .png") << "text" << engine::channel_names::kLogoNotAPicture;
        QTest::newRow("picture bomb") << "bomb" << engine::channel_names::kLogoTooManyPixels;
        QTest::newRow("past the decoder's allocation limit") << "wide" << engine::channel_names::kLogoTooManyPixels;
    }

    void pickLogo_refusesWhatIsNoPictureWithinTheBounds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir pictures;
        const QString picked = pictures.filePath(QStringLiteral("studio.png"));
        if (kind == QLatin1String("pipe")) {
            QVERIFY(!quorvel::tests::makeNamedPipe(picked).isEmpty());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(picked));
        } else if (kind == QLatin1String("large")) {
            // A picture at its head, and the file as long as the bound allows and one byte more (sparse: no room
            // taken).
            QVERIFY(write(picked, png(Qt::red)));
            QFile file(picked);
            QVERIFY(file.resize(engine::PictureFile::kMaxBytes + 1));
        } else if (kind == QLatin1String("truncated")) {
            const QByteArray whole = png(Qt::red, QSize(300, 200));
            QVERIFY(write(picked, whole.left(whole.size() / 2)));
        } else if (kind == QLatin1String("text")) {
            QVERIFY(write(picked, "Not a picture at all.\n"));
        } else if (kind == QLatin1String("bomb")) {
            QVERIFY(write(picked, quorvel::tests::claimedSizePng(QSize(100000, 100000))));
        } else if (kind == QLatin1String("wide")) {
            QVERIFY(write(picked, quorvel::tests::claimedSizePng(QSize(8000, 8000))));
        }
        HostPanel panel(false);
        QVERIFY(panel.create());
        // A logo copied before stays as it was.
        const QString earlier = pictures.filePath(QStringLiteral("earlier.png"));
        QVERIFY(write(earlier, png(Qt::blue)));
        panel.dialogs->addChoice(earlier);
        const QString copy = call(panel, engine::channel_names::kPickLogo).toString();
        QCOMPARE(read(copy), png(Qt::blue));
        const QStringList copiesBefore = QDir(ConfiguratorChannel::defaultLogoFolder()).entryList(QDir::Files);

        panel.dialogs->addChoice(picked);
        QString code;
        QVariantMap details;
        try {
            call(panel, engine::channel_names::kPickLogo);
        } catch (const engine::PlatformException &error) {
            code = error.code();
            details = error.details().toMap();
        }
        QCOMPARE(code, engine::channel_names::kLogoRefusedError);
        QCOMPARE(details.value(engine::channel_names::kLogoRefusalReason).toString(), reason);
        QCOMPARE(details.value(engine::channel_names::kLogoRefusalFileName).toString(), QStringLiteral("studio.png"));
        QCOMPARE(QDir(ConfiguratorChannel::defaultLogoFolder()).entryList(QDir::Files), copiesBefore);
        QCOMPARE(read(copy), png(Qt::blue));
    }

    // The logo dialog's first filter, the one it opens with, shows the picture formats only; every file stays one
    // choice away.
    void logoFilters_offerPicturesFirst_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("picture");
        for (const char *name :
             {"logo.png", "logo.jpg", "logo.jpeg", "logo.bmp", "logo.gif", "logo.webp", "logo.svg", "LOGO.PNG"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("pdf") << QStringLiteral("logo.pdf") << false;
        QTest::newRow("text") << QStringLiteral("logo.txt") << false;
    }

    void logoFilters_offerPicturesFirst()
    {
        QFETCH(QString, file);
        QFETCH(bool, picture);
        const QStringList &filters = ConfiguratorChannel::logoNameFilters();
        QCOMPARE(filters.size(), 2);
        QVERIFY(filters.first().startsWith(QStringLiteral("Image Files (")));
        QCOMPARE(QDir::match(patternsOf(filters.first()), file), picture);
        QCOMPARE(filters.last(), QStringLiteral("All Files (*)"));
    }

    // Without a logo folder the picture is taken where it is.
    void logoCopy_withoutAFolderTakesThePictureWhereItIs()
    {
        QTemporaryDir pictures;
        const QString picked = pictures.filePath(QStringLiteral("studio.png"));
        QVERIFY(write(picked, png(Qt::red)));
        const LogoCopy::Result taken = LogoCopy::make(picked, QString());
        QCOMPARE(taken.refusal, LogoCopy::Refusal::none);
        QCOMPARE(taken.path, picked);
    }

    void unknownMethod_isNotImplemented()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException, call(panel, QStringLiteral("finish")));
        QVERIFY_THROWS_EXCEPTION(
            engine::MissingPluginException,
            panel.invoke(engine::channel_names::kBootstrap, engine::channel_names::kGetBootstrapData));
    }
};

QUORVEL_TEST_MAIN(TestConfiguratorChannel)
#include "tst_configurator_channel.moc"
