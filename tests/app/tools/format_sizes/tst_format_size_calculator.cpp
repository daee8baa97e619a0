#include "app/l10n/s.h"
#include "app/platform/finder_utils.h"
#include "app/tools/format_sizes/dimension_row.h"
#include "app/tools/format_sizes/format_size_calculator.h"
#include "app/tools/format_sizes/format_templates.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace quorvel::app;
using quorvel::tests::await;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void choose(QComboBox *box, const QString &entry)
{
    const int index = box->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// Receives what QDesktopServices hands to the handler of file addresses.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestFormatSizeCalculator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        S::load(QStringLiteral("en"));
        m_folder = std::make_unique<QTemporaryDir>();
        m_opened.clear();
        m_openAnswer = true;
        m_window = quorvel::tests::programWindow({428, 700});
        FormatSizeCalculator::Hooks hooks;
        hooks.privateFolder = [this] { return m_folder->filePath(QStringLiteral("private")); };
        hooks.openUrl = [this](const QUrl &url) {
            m_opened << url;
            return m_openAnswer;
        };
        m_page = new FormatSizeCalculator(std::move(hooks), m_window.get());
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_page);
        m_page->show();
    }

    void cleanup()
    {
        m_window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void startsWithTheSeriesAlone()
    {
        QVERIFY(m_page->findChild<QComboBox *>(QStringLiteral("seriesBox"))->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("formatArea"))->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("dimensionBlock")));
        QCOMPARE(seriesBox()->count(), 5);
        QCOMPARE(seriesBox()->currentIndex(), -1);
    }

    // The pixels of the outdoor formats are the trade's figures at 50 dpi (billboards) and 100 dpi (the city light):
    // their rows say so, as they stand under the paper formats' heading of 300 dpi.
    void showsTheFormatsSizes_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("pixelNote");
        QTest::newRow("A4") << "A"
                            << "A4" << QList<int>{210, 297, 2480, 3508} << QString();
        QTest::newRow("B0") << "B"
                            << "B0" << QList<int>{1000, 1414, 11811, 16787} << QString();
        QTest::newRow("Letter") << "L"
                                << "Letter" << QList<int>{216, 279, 2550, 3300} << QString();
        QTest::newRow("BB12") << "OUTDOOR"
                              << "BB12 504x238" << QList<int>{5040, 2380, 9921, 4685} << "(at 50 dpi)";
        QTest::newRow("BB18") << "OUTDOOR"
                              << "BB18 600x300" << QList<int>{6000, 3000, 11811, 5906} << "(at 50 dpi)";
        QTest::newRow("CL") << "OUTDOOR"
                            << "CL 118.5x175" << QList<int>{1185, 1750, 4665, 6890} << "(at 100 dpi)";
    }
    void showsTheFormatsSizes()
    {
        QFETCH(QString, series);
        QFETCH(QString, format);
        QFETCH(QList<int>, values);
        QFETCH(QString, pixelNote);
        choose(seriesBox(), series);
        QVERIFY(formatBox()->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("dimensionBlock")));
        choose(formatBox(), format);
        QCOMPARE(rowValues(), values);
        QStringList texts;
        for (const QLabel *label : block()->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("FORMAT DIMENSIONS %1:").arg(format)));
        QVERIFY(texts.contains(QStringLiteral("Dimensions in px, 300 dpi:")));
        QVERIFY(texts.contains(QStringLiteral(" mm")) && texts.contains(QStringLiteral(" px")));
        QVERIFY(texts.contains(QString::number(values[2]))); // no thousands separator
        // The millimetres carry no note; the pixels one when they are not counted at 300 dpi.
        QStringList notes;
        for (const DimensionRow *row : block()->findChildren<DimensionRow *>()) {
            const auto *note = row->findChild<QLabel *>(QStringLiteral("dimensionNote"));
            notes << (note ? note->text().trimmed() : QString());
        }
        QCOMPARE(notes, (QStringList{QString(), QString(), pixelNote, pixelNote}));
        QStringList buttons;
        for (const QToolButton *button : block()->findChildren<QToolButton *>())
            buttons << button->objectName();
        QCOMPARE(buttons, (QStringList{"template_psd", "template_ai", "template_idml", "template_af"}));
    }

    void tapCopiesTheNumber()
    {
        choose(seriesBox(), QStringLiteral("A"));
        choose(formatBox(), QStringLiteral("A4"));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        DimensionRow *row = rowWith(2480);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2480"));
        CustomTopSnackBar *notice = latestNotice();
        QVERIFY(notice);
        QCOMPARE(notice->message(), QStringLiteral("2480 copied to clipboard"));
        QCOMPARE(notice->title(), QStringLiteral("Info"));
        QCOMPARE(notice->kind(), SnackBarType::info);
    }

    void anotherSeriesHidesTheBlock()
    {
        choose(seriesBox(), QStringLiteral("A"));
        choose(formatBox(), QStringLiteral("A4"));
        QVERIFY(block());
        choose(seriesBox(), QStringLiteral("B"));
        QCOMPARE(m_page->selectedFormat(), QString());
        QVERIFY(!m_page->findChild<QWidget *>(QStringLiteral("dimensionBlock")));
        QCOMPARE(formatBox()->currentIndex(), -1);
        QCOMPARE(formatBox()->itemText(0), QStringLiteral("B0"));
    }

    // The opener gets exactly the private copy, which holds the built-in template's bytes.
    void openingHandsThePrivateCopyToTheOpener()
    {
        choose(seriesBox(), QStringLiteral("A"));
        choose(formatBox(), QStringLiteral("A4"));
        QTest::mouseClick(block()->findChild<QToolButton *>(QStringLiteral("template_psd")), Qt::LeftButton);
        QTRY_COMPARE(m_opened.size(), 1);
        const QString copy = m_folder->filePath(QStringLiteral("private/Szablon_A4.psd"));
        QCOMPARE(m_opened.first(), QUrl::fromLocalFile(copy));
        QCOMPARE(contentsOf(copy), contentsOf(FormatTemplates::assetPath(QStringLiteral("A4"), QStringLiteral("psd"))));
        QTRY_VERIFY(latestNotice() && latestNotice()->kind() == SnackBarType::success);
        QCOMPARE(latestNotice()->message(),
                 QStringLiteral("Template created: Template_A4.psd Save a copy to your location"));
        QCOMPARE(latestNotice()->title(), QStringLiteral("Success"));
    }

    void missingTemplateSaysSo_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("folder");
        QTest::newRow("6-metre billboard in InDesign") << "OUTDOOR"
                                                       << "BB18 600x300"
                                                       << "idml" << true;
        QTest::newRow("Affinity") << "C"
                                  << "C5"
                                  << "af" << true;
        QTest::newRow("6-metre billboard in Illustrator") << "OUTDOOR"
                                                          << "BB18 600x300"
                                                          << "ai" << true;
        QTest::newRow("no private folder") << "A"
                                           << "A4"
                                           << "psd" << false;
    }
    void missingTemplateSaysSo()
    {
        QFETCH(QString, series);
        QFETCH(QString, format);
        QFETCH(QString, extension);
        QFETCH(bool, folder);
        if (!folder)
            m_page = replacePage([] { return QString(); });
        choose(seriesBox(), series);
        choose(formatBox(), format);
        await(m_page->openTemplateFile(extension));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(latestNotice());
        QCOMPARE(latestNotice()->message(), QStringLiteral("File not found_%1.%2 w assets.").arg(format, extension));
        QCOMPARE(latestNotice()->title(), QStringLiteral("Error"));
        QCOMPARE(latestNotice()->kind(), SnackBarType::error);
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("private/Szablon_%1.%2").arg(format, extension))));
    }

    // Where no program opens that kind of file, the notice says so and names the folder holding the copy, and the
    // file manager shows that folder; the notice alone tells where it is when no file manager starts either.
    void openerThatFailsShowsTheFolder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<QString>("message"); // %1: the folder
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en" << true
                            << "No program on this computer opens .ai files. The template was saved in the folder %1"
                            << "Error";
        QTest::newRow("pl, no file manager")
            << "pl" << false << "Żaden program na tym komputerze nie otwiera plików .ai. Szablon zapisano w folderze %1"
            << "Błąd";
    }
    void openerThatFailsShowsTheFolder()
    {
        QFETCH(QString, language);
        QFETCH(bool, fileManager);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QStringList shownFolders;
        FinderUtils::setFolderOpenerForTests([&](const QString &folder) {
            shownFolders << folder;
            return fileManager;
        });
        const auto restore = qScopeGuard([] { FinderUtils::setFolderOpenerForTests({}); });
        m_openAnswer = false;
        choose(seriesBox(), QStringLiteral("A"));
        choose(formatBox(), QStringLiteral("A4"));
        S::load(language);
        await(m_page->openTemplateFile(QStringLiteral("ai")));
        const QString folder = m_folder->filePath(QStringLiteral("private"));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/Szablon_A4.ai"))});
        QVERIFY(QFile::exists(m_opened.first().toLocalFile()));
        QCOMPARE(shownFolders, QStringList{folder});
        QCOMPARE(latestNotice()->message(), message.arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(latestNotice()->title(), title);
        QCOMPARE(latestNotice()->kind(), SnackBarType::error);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(),
                                               QStringLiteral("format_sizes_no_program_%1.png").arg(language), 50));
    }

    // Without hooks the copy goes to the user's private temporary folder and is handed to QDesktopServices (here
    // its handler of file addresses); no command interpreter is started, and nothing is written to a fixed name
    // in the shared temporary folder.
    void byDefaultTheDesktopOpensThePrivateCopy()
    {
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        for (const QString &name : {QStringLiteral("cmd"), QStringLiteral("sh"), QStringLiteral("xdg-open")}) {
            QFile script(bin.filePath(name));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$0 $*\" >> '" + marker.toUtf8() + "'\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");

        m_page = replacePage({}, {});
        choose(seriesBox(), QStringLiteral("A"));
        choose(formatBox(), QStringLiteral("A5"));
        await(m_page->openTemplateFile(QStringLiteral("psd")));
        qputenv("PATH", path);

        const QString privateFolder = quorvel::engine::UserTempFolder::path();
        QVERIFY(!privateFolder.isEmpty());
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(privateFolder + QStringLiteral("/Szablon_A5.psd"))});
        QVERIFY(QFile::exists(recorder.urls.first().toLocalFile()));
        QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("Szablon_A5.psd"))));
        QVERIFY2(!QFile::exists(marker), contentsOf(marker).constData());
        QCOMPARE(latestNotice()->kind(), SnackBarType::success);
    }

    // Pictures of the page with A4 and a billboard chosen, in each language, for a person to look at.
    void picture_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("format");
        QTest::newRow("en") << "en"
                            << "A"
                            << "A4";
        QTest::newRow("pl") << "pl"
                            << "A"
                            << "A4";
        QTest::newRow("en_outdoor") << "en"
                                    << "OUTDOOR"
                                    << "BB18 600x300";
        QTest::newRow("de_outdoor") << "de"
                                    << "OUTDOOR"
                                    << "CL 118.5x175";
    }
    void picture()
    {
        QFETCH(QString, language);
        QFETCH(QString, series);
        QFETCH(QString, format);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        m_page = replacePage([this] { return m_folder->path(); });
        choose(seriesBox(), series);
        choose(formatBox(), format);
        QVERIFY(quorvel::tests::savePngIfAsked(
            m_window.get(), QStringLiteral("format_sizes_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())),
            50));
    }

private:
    QComboBox *seriesBox() const { return m_page->findChild<QComboBox *>(QStringLiteral("seriesBox")); }
    QComboBox *formatBox() const { return m_page->findChild<QComboBox *>(QStringLiteral("formatBox")); }
    QWidget *block() const { return m_page->findChild<QWidget *>(QStringLiteral("dimensionBlock")); }

    QList<int> rowValues() const
    {
        QList<int> values;
        for (const DimensionRow *row : block()->findChildren<DimensionRow *>())
            values << row->value();
        return values;
    }

    DimensionRow *rowWith(int value) const
    {
        for (DimensionRow *row : block()->findChildren<DimensionRow *>()) {
            if (row->value() == value)
                return row;
        }
        return nullptr;
    }

    CustomTopSnackBar *latestNotice() const
    {
        const QList<CustomTopSnackBar *> notices = m_window->findChildren<CustomTopSnackBar *>();
        return notices.isEmpty() ? nullptr : notices.last();
    }

    // The page again, with other hooks (an empty function: the program's own).
    FormatSizeCalculator *replacePage(std::function<QString()> folder, std::optional<bool> recordOpens = true)
    {
        delete m_page;
        FormatSizeCalculator::Hooks hooks;
        hooks.privateFolder = std::move(folder);
        if (recordOpens) {
            hooks.openUrl = [this](const QUrl &url) {
                m_opened << url;
                return m_openAnswer;
            };
        }
        auto *page = new FormatSizeCalculator(std::move(hooks), m_window.get());
        m_window->layout()->addWidget(page);
        page->show();
        return page;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QWidget> m_window;
    FormatSizeCalculator *m_page = nullptr;
    QList<QUrl> m_opened;
    bool m_openAnswer = true;
};

QUORVEL_TEST_MAIN(TestFormatSizeCalculator)
#include "tst_format_size_calculator.moc"
