#include "app/l10n/s.h"
#include "app/orders/files_panel/order_breadcrumb_bar.h"
#include "app/orders/files_panel/order_directory_listing.h"
#include "app/orders/files_panel/order_file_list.h"
#include "app/orders/files_panel/order_files_panel.h"
#include "app/orders/thumbnail/thumbnail_decode_queue.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/gated_decoder.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorotask.h>

#include <stdexcept>

using namespace quorvel;
using namespace quorvel::app;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QCoro::Task<> noDrop()
{
    co_return;
}

} // namespace

// The files panel as the user works it: the listing, the keys, moving through folders (never above the order
// folder), the breadcrumbs, the drop target and the failure of a listing.
class TestOrderFilesPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_place;
    QString m_root;
    QStringList m_asked;
    int m_closes = 0;
    QList<QPair<int, QString>> m_drops;
    bool m_zoneActive = true;
    std::shared_ptr<tests::GatedDecoder> m_decoder;

    static std::optional<int> rowOf(const OrderFilesPanel &panel, const QString &name)
    {
        const OrderFileEntries &entries = panel.lastListing();
        for (int index = 0; index < entries.size(); ++index)
            if (entries.at(index).name == name)
                return index;
        return std::nullopt;
    }
    static OrderFileList::RowPicture pictureOf(const OrderFilesPanel &panel, const QString &name)
    {
        return panel.list()->rowPicture(rowOf(panel, name).value_or(-1));
    }

    OrderFilesPanel::Actions actions()
    {
        OrderFilesPanel::Actions actions;
        actions.openFile = [this](const QString &path) { m_asked << QStringLiteral("open ") + path; };
        actions.togglePreview = [this](const QString &path) { m_asked << QStringLiteral("preview ") + path; };
        actions.openFolderInFileManager = [this](const QString &folder) {
            m_asked << QStringLiteral("file manager ") + folder;
        };
        actions.handleDrop = [this](QList<DroppedItem> items, QString folder) {
            m_drops.append({int(items.size()), folder});
            return noDrop();
        };
        actions.isDropZoneActive = [this] { return m_zoneActive; };
        actions.close = [this] { ++m_closes; };
        return actions;
    }

    // The panel in a shown window, once its first listing is shown.
    std::unique_ptr<QWidget> openPanel(OrderFilesPanel *&panel, QSize size = {420, 520})
    {
        auto window = tests::programWindow(size);
        panel = new OrderFilesPanel(m_root, actions(), window.get());
        panel->setGeometry(window->rect());
        panel->show();
        if (!QTest::qWaitFor([panel] { return !panel->isLoading(); }))
            qWarning("the first listing did not come");
        return window;
    }

    static QStringList names(const OrderFilesPanel &panel)
    {
        QStringList shown;
        for (const OrderFileEntry &entry : panel.lastListing())
            shown << entry.name;
        return shown;
    }

    static void save(QWidget &window, const QString &name) { QVERIFY(quorvel::tests::savePngIfAsked(&window, name)); }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        S::load(QStringLiteral("en"));
    }

    void init()
    {
        m_place = std::make_unique<QTemporaryDir>();
        m_root = m_place->filePath(QStringLiteral("Acme.7"));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/Ewa_10.00-01-03-2024/pdf")));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/sub")));
        writeFile(m_root + QStringLiteral("/beta.txt"), QByteArray(1536, 'b'));
        writeFile(m_root + QStringLiteral("/Alpha.txt"), "a");
        writeFile(m_root + QStringLiteral("/offer.pdf"), QByteArray(2621440, 'p'));
        writeFile(m_root + QStringLiteral("/broken.png"), "not a picture");
        writeFile(m_root + QStringLiteral("/README"), "r");
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(0x3a, 0x8f, 0xb7));
        QVERIFY(picture.save(m_root + QStringLiteral("/logo.png")));
        m_asked.clear();
        m_closes = 0;
        m_drops.clear();
        m_zoneActive = true;
    }
    void cleanup()
    {
        OrderDirectoryListing::setListerForTests({});
        if (m_decoder) {
            ThumbnailDecodeQueue::shared().setDecoderForTests({});
            m_decoder->open();
            QTRY_COMPARE(ThumbnailDecodeQueue::shared().runningCount(), 0);
            m_decoder.reset();
        }
    }

    void listing_foldersFirstThenByName()
    {
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        QCOMPARE(names(*panel),
                 (QStringList{QStringLiteral("Ewa_10.00-01-03-2024"), QStringLiteral("sub"),
                              QStringLiteral("Alpha.txt"), QStringLiteral("beta.txt"), QStringLiteral("broken.png"),
                              QStringLiteral("logo.png"), QStringLiteral("offer.pdf"), QStringLiteral("README")}));
        QCOMPARE(panel->breadcrumbs()->crumbs().size(), 1);
        QTest::qWait(300); // the row pictures decode on the side
        save(*window, QStringLiteral("order_files_panel.png"));
    }

    // Keys move the selection; Space asks for a preview of a file only; every panel key is taken.
    void keys_moveTheSelectionAndSpacePreviewsFiles()
    {
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        OrderFileList *list = panel->list();
        QTRY_VERIFY(list->hasFocus());

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(0));
        QCOMPARE(panel->selectedFile(), std::optional<QString>());
        QTest::keyClick(list, Qt::Key_Space); // a folder: nothing
        QVERIFY(m_asked.isEmpty());

        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(7));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(7));
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(panel->selectedFile(), std::optional<QString>(m_root + QStringLiteral("/Alpha.txt")));
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(m_asked, QStringList(2, QStringLiteral("preview ") + m_root + QStringLiteral("/Alpha.txt")));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(1));
    }

    // A page is the number of whole rows that fit: 7 in a listing 400 pixels high.
    void pageDown_movesByTheVisibleRows()
    {
        for (int i = 0; i < 20; ++i)
            writeFile(m_root + QStringLiteral("/z%1.txt").arg(i, 2, 10, QLatin1Char('0')), "z");
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        panel->list()->resize(panel->list()->width(), 400);
        QCOMPARE(panel->list()->viewport()->height(), 400);
        QTest::keyClick(panel->list(), Qt::Key_PageDown);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(7));
        QTest::keyClick(panel->list(), Qt::Key_PageDown);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(14));
        // The row is scrolled into view with 8 pixels to spare.
        QTRY_COMPARE(panel->list()->verticalScrollBar()->value(), 14 * 55 + 8 + 54 - 400 + 8);
        QTest::keyClick(panel->list(), Qt::Key_PageDown);
        QTest::keyClick(panel->list(), Qt::Key_PageDown);
        QCOMPARE(panel->selectedIndex(), std::optional<int>(int(panel->lastListing().size()) - 1));
    }

    // A file's and a folder's name keep to their row and their crumb: a long one is cut with "…" inside them (whole
    // in the tool tip), and an override in one turns only that name, never the size below it or the crumbs after it.
    void names_keepToTheirRowAndCrumb_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("250 characters") << QString(246, u'n') + QStringLiteral(".pdf") << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("250 characters ending in an override")
            << QString(240, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void names_keepToTheirRowAndCrumb()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        writeFile(m_root + QLatin1Char('/') + name, "x");
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/sub/") + name));
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        const auto check = [&](const ElidedTextTips *tips, const QWidget *room) {
            QVERIFY(tips);
            const ElidedTextTips::Place *place = tips->placeOf(name);
            QVERIFY(place);
            QVERIFY2(place->area.right() < room->width(), qPrintable(QString::number(place->area.right())));
            QCOMPARE(place->cut, cut);
            const QString shown = place->shownLines.value(0);
            QCOMPARE(shown.contains(QChar(0x2026)), cut);
            QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown));
            if (!cut)
                QCOMPARE(shown, tests::withoutDirectionControls(name));
        };
        QVERIFY(rowOf(*panel, name));
        panel->list()->viewport()->grab();
        check(panel->list()->findChild<ElidedTextTips *>(), panel->list()->viewport());
        if (QTest::currentTestFailed())
            return;
        save(*window, QStringLiteral("order_files_panel_name_%1.png")
                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_')));

        panel->setCurrentPath(m_root + QStringLiteral("/sub/") + name);
        QTRY_VERIFY(!panel->isLoading());
        OrderBreadcrumbBar *crumbs = panel->breadcrumbs();
        QCOMPARE(crumbs->crumbs().size(), 3);
        QVERIFY(crumbs->crumbRect(2).right() < crumbs->width());
        crumbs->grab();
        check(crumbs->findChild<ElidedTextTips *>(), crumbs);
        if (QTest::currentTestFailed())
            return;
        save(*window, QStringLiteral("order_files_panel_crumb_%1.png")
                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_')));
    }

    // The panel moves through folders below the order folder and no further; Up at the root closes it.
    void folders_stayInsideTheOrderFolder()
    {
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        const QString work = m_root + QStringLiteral("/Ewa_10.00-01-03-2024");

        panel->setSelection(0);
        QTest::mouseDClick(panel->list()->viewport(), Qt::LeftButton, {}, QPoint(60, 8 + 20));
        QCOMPARE(panel->currentFolder(), work);
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(names(*panel), QStringList{QStringLiteral("pdf")});
        QCOMPARE(panel->selectedIndex(), std::optional<int>());
        QCOMPARE(panel->breadcrumbs()->crumbs().size(), 2);
        save(*window, QStringLiteral("order_files_panel_subfolder.png"));

        panel->setCurrentPath(m_place->path()); // the order folder's parent
        QCOMPARE(panel->currentFolder(), work);
        panel->setCurrentPath(work + QStringLiteral("/../../elsewhere"));
        QCOMPARE(panel->currentFolder(), work);

        panel->setSelection(0);
        // A double tap on the root's crumb shows the root again, with nothing selected.
        OrderBreadcrumbBar *crumbs = panel->breadcrumbs();
        QTest::mouseDClick(crumbs, Qt::LeftButton, {}, crumbs->crumbRect(0).center());
        QCOMPARE(panel->currentFolder(), m_root);
        QCOMPARE(panel->selectedIndex(), std::optional<int>());
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(m_asked.isEmpty()); // a double tap is no single tap

        // A single tap opens the crumb's folder in the file manager.
        QTest::mouseClick(crumbs, Qt::LeftButton, {}, crumbs->crumbRect(0).center());
        QTRY_COMPARE(m_asked, QStringList{QStringLiteral("file manager ") + m_root});

        panel->setCurrentPath(work);
        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        QCOMPARE(panel->currentFolder(), m_root);
        QCOMPARE(m_closes, 0);
        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        QCOMPARE(m_closes, 1);
    }

    void doubleTapOnFile_opensIt()
    {
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        QTest::mouseDClick(panel->list()->viewport(), Qt::LeftButton, {}, QPoint(60, 8 + 2 * 55 + 20));
        QCOMPARE(m_asked, QStringList{QStringLiteral("open ") + m_root + QStringLiteral("/Alpha.txt")});
    }

    // Each image row shows its picture once decoded; one that does not decode shows the broken-picture icon, and one
    // whose header claims more pixels than the bound shows its file type, like a file that is no picture.
    void thumbnails_showThePictureOrWhatTheFileIs()
    {
        writeFile(m_root + QStringLiteral("/poster.png"), tests::claimedSizePng(QSize(30000, 30000)));
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        using Picture = OrderFileList::RowPicture;
        QTRY_VERIFY(pictureOf(*panel, QStringLiteral("logo.png")) != Picture::waiting &&
                    pictureOf(*panel, QStringLiteral("broken.png")) != Picture::waiting &&
                    pictureOf(*panel, QStringLiteral("poster.png")) != Picture::waiting);
        QCOMPARE(pictureOf(*panel, QStringLiteral("logo.png")), Picture::picture);
        QCOMPARE(pictureOf(*panel, QStringLiteral("broken.png")), Picture::brokenImage);
        QCOMPARE(pictureOf(*panel, QStringLiteral("poster.png")), Picture::fileTile);
        QCOMPARE(pictureOf(*panel, QStringLiteral("offer.pdf")), Picture::fileTile);
        QCOMPARE(pictureOf(*panel, QStringLiteral("sub")), Picture::folder);
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("files_panel_pictures.png")));
    }

    // Listing the folder again drops the decodes the earlier listing queued (the running ones are shared with the new
    // listing), and closing the panel drops those of its listing: only the decodes that had started are done.
    void relistingAndClosing_dropTheQueuedDecodes()
    {
        for (int index = 1; index <= 5; ++index)
            QVERIFY(QImage(QSize(20, 20), QImage::Format_RGB32).save(m_root + QStringLiteral("/p%1.png").arg(index)));
        m_decoder = tests::GatedDecoder::make();
        ThumbnailDecodeQueue &queue = ThumbnailDecodeQueue::shared();
        queue.setDecoderForTests(m_decoder->decoder());
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel); // 7 pictures: broken.png, logo.png and p1 … p5
        QTRY_COMPARE(m_decoder->started(), ThumbnailDecodeQueue::kMaxRunning);
        QCOMPARE(queue.queuedCount(), 5);

        // The new listing waits until the old one's decodes are counted.
        auto listingGate = std::make_shared<QSemaphore>();
        OrderDirectoryListing::setListerForTests([listingGate](const QString &folder) {
            listingGate->acquire();
            return OrderDirectoryListing::listEntries(folder);
        });
        QSignalSpy listed(panel, &OrderFilesPanel::listingShown);
        panel->reload();
        QCOMPARE(queue.queuedCount(), 0);
        listingGate->release();
        QTRY_COMPARE(listed.size(), 1);
        QCOMPARE(queue.queuedCount(), 5);
        QCOMPARE(queue.runningCount(), 2);

        delete panel;
        QCOMPARE(queue.queuedCount(), 0);
        m_decoder->open();
        QTRY_COMPARE(queue.runningCount(), 0);
        QTest::qWait(50);
        QCOMPARE(m_decoder->decoded().size(), 2);
    }

    // A folder that cannot be listed says the folder cannot be opened, not that a drop failed; Up still works.
    void listingFailure_showsTheOpenFolderMessage()
    {
        OrderDirectoryListing::setListerForTests(
            [](const QString &) -> OrderFileEntries { throw std::runtime_error("Permission denied"); });
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        QCOMPARE(panel->statusText(), QStringLiteral("The path does not exist or is not accessible."));
        QVERIFY(panel->statusText() != S::current().drop_files_general_error_message());
        QTest::mouseClick(panel->upButton(), Qt::LeftButton);
        QCOMPARE(m_closes, 1);
        save(*window, QStringLiteral("order_files_panel_failed.png"));
    }

    void emptyFolder_saysSo()
    {
        const QString empty = m_root + QStringLiteral("/sub");
        m_root = empty;
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        QCOMPARE(panel->statusText(), S::current().slogan8());
    }

    // Files dropped on the panel go to the folder it shows, then the listing is read again; while another zone is on
    // top of the drop zones the panel takes no drop.
    void drop_landsInTheFolderShown()
    {
        OrderFilesPanel *panel = nullptr;
        auto window = openPanel(panel);
        panel->setCurrentPath(m_root + QStringLiteral("/sub"));
        QTRY_VERIFY(!panel->isLoading());
        QSignalSpy listed(panel, &OrderFilesPanel::listingShown);
        panel->handlePanelDrop({DroppedItem{QStringLiteral("/tmp/a.txt"), std::nullopt}});
        QTRY_COMPARE(listed.size(), 1);
        QCOMPARE(m_drops, (QList<QPair<int, QString>>{{1, m_root + QStringLiteral("/sub")}}));
        QVERIFY(!panel->isDropBusy());

        m_zoneActive = false;
        panel->handlePanelDrop({DroppedItem{QStringLiteral("/tmp/b.txt"), std::nullopt}});
        QTest::qWait(50);
        QCOMPARE(m_drops.size(), 1);
    }
};

QUORVEL_TEST_MAIN(TestOrderFilesPanel)
#include "tst_order_files_panel.moc"
