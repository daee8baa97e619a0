#include "tests/support/program_window.h"

#include "app/shell/my_app.h"
#include "engine/widgets/font_loader.h"

#include <QTest>

namespace quorvel::tests {

namespace {
const QString kRootName = QStringLiteral("programRoot");
constexpr char kFillsRoot[] = "quorvelTestFillsRoot";

// The root follows the window's size, as the program's root fills its view.
class Root : public QWidget {
public:
    explicit Root(QWidget *window) : QWidget(window)
    {
        setObjectName(kRootName);
        setStyleSheet(app::MyApp::rootStyleSheet());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (QWidget *screen : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (screen->property(kFillsRoot).toBool())
                    screen->setGeometry(rect());
        }
        return QWidget::eventFilter(watched, event);
    }
};
} // namespace

std::unique_ptr<QWidget> programWindow(QSize size)
{
    engine::FontLoader::loadBundledFonts();
    app::MyApp::installApplicationWide();
    auto window = std::make_unique<QWidget>();
    auto *root = new Root(window.get());
    window->resize(size);
    root->setGeometry(window->rect());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the test window was not exposed");
    return window;
}

QWidget *programRoot(const QWidget *window)
{
    return window->findChild<QWidget *>(kRootName, Qt::FindDirectChildrenOnly);
}

void placeInRoot(const QWidget *window, QWidget *screen)
{
    QWidget *root = programRoot(window);
    screen->setParent(root);
    screen->setProperty(kFillsRoot, true);
    screen->setGeometry(root->rect());
    screen->show();
}

} // namespace quorvel::tests
