#include "app/ui/page/full_page.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace quorvel::app {

namespace {

constexpr const char *kPoppedProperty = "quorvelFullPagePopped";

// Keeps the page the size of its window and remembers where the focus was before it opened.
class PageFollower : public QObject {
public:
    PageFollower(QWidget *page, QWidget *window, QWidget *previousFocus)
        : QObject(page), m_page(page), m_window(window), m_previousFocus(previousFocus)
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }

    static inline const QString kName = QStringLiteral("fullPageFollower");

    QWidget *previousFocus() const { return m_previousFocus; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            m_page->setGeometry(m_window->rect());
        return false;
    }

private:
    QWidget *m_page;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_previousFocus;
};

PageFollower *followerOf(QWidget *page)
{
    // The follower has no meta-object of its own, so it is found by its name.
    return static_cast<PageFollower *>(page->findChild<QObject *>(PageFollower::kName, Qt::FindDirectChildrenOnly));
}

} // namespace

void FullPage::push(QWidget *from, QWidget *page)
{
    QWidget *window = from->window();
    new PageFollower(page, window, window->focusWidget());
    page->setParent(window);
    page->setGeometry(window->rect());
    page->raise();
    page->show();
    page->setFocus(Qt::OtherFocusReason);
}

void FullPage::pop(QWidget *page)
{
    if (!page || page->property(kPoppedProperty).toBool())
        return;
    page->setProperty(kPoppedProperty, true);
    QPointer<QWidget> previous;
    if (PageFollower *follower = followerOf(page))
        previous = follower->previousFocus();
    page->hide();
    page->deleteLater();
    if (previous)
        previous->setFocus(Qt::OtherFocusReason);
}

} // namespace quorvel::app
