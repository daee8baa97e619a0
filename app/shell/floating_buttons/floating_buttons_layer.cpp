#include "app/shell/floating_buttons/floating_buttons_layer.h"

#include "app/l10n/message_catalogs.h"
#include "app/shell/floating_buttons/drag_button.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/window_drag/window_drag_exclusion_registry.h"

#include <QEvent>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace quorvel::app {

FloatingButtonsLayer::FloatingButtonsLayer(ButtonStateNotifier &buttonState, DragButtonsVisibilityNotifier &visibility,
                                           BottomSheetNotifier &bottomSheet, engine::Preferences &preferences,
                                           QWidget *parent)
    : QWidget(parent), m_buttonState(buttonState), m_visibility(visibility), m_bottomSheet(bottomSheet),
      m_preferences(preferences)
{
    setObjectName(QStringLiteral("floatingButtonsLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_visibility, &DragButtonsVisibilityNotifier::changed, this, &FloatingButtonsLayer::updateInputArea);
    m_registryListener = WindowDragExclusionRegistry::instance().addListener([this] { scheduleKeepClear(); });
    rebuild();
}

FloatingButtonsLayer::~FloatingButtonsLayer()
{
    // Before the buttons go: their rectangles leave the registry as they do.
    WindowDragExclusionRegistry::instance().removeListener(m_registryListener);
}

QList<FloatingButtonsLayer::Entry> FloatingButtonsLayer::entries(bool polish)
{
    QList<Entry> list{{0, AppIcon::Add}, {2, AppIcon::List}, {5, AppIcon::Person}};
    if (polish)
        list.append({6, AppIcon::TextFields});
    list.append({{7, AppIcon::Image}, {8, AppIcon::FormatShapes}, {9, AppIcon::Dashboard}, {10, AppIcon::Colorize}});
    return list;
}

bool FloatingButtonsLayer::isPolishInterface()
{
    // QLocale maps legacy language codes to their current ones.
    return QLocale(MessageCatalogs::instance().defaultLocale()).language() == QLocale::Polish;
}

DragButton *FloatingButtonsLayer::button(int id) const
{
    for (DragButton *each : m_buttons) {
        if (each->id() == id)
            return each;
    }
    return nullptr;
}

void FloatingButtonsLayer::rebuild()
{
    const bool polish = isPolishInterface();
    if (m_built && polish == m_polish)
        return;
    m_built = true;
    m_polish = polish;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const Entry &entry : entries(polish)) {
        auto *button = new DragButton(entry.id, entry.icon, m_buttonState, m_bottomSheet, m_preferences, this);
        button->installEventFilter(this);
        m_buttons.append(button);
    }
    updateKeepClear();
    updateInputArea();
}

bool FloatingButtonsLayer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (auto *button = qobject_cast<DragButton *>(watched); button && m_buttons.contains(button))
            updateInputArea();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FloatingButtonsLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (DragButton *button : std::as_const(m_buttons))
        button->relayout();
    // The controls beneath are laid out for the new size too.
    scheduleKeepClear();
}

void FloatingButtonsLayer::scheduleKeepClear()
{
    // Many rectangles change in one layout pass; the buttons move once, after it.
    if (m_keepClearScheduled)
        return;
    m_keepClearScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_keepClearScheduled = false;
        updateKeepClear();
    });
}

void FloatingButtonsLayer::updateKeepClear()
{
    const QPointF origin = mapTo(window(), QPoint(0, 0));
    QList<QRectF> areas;
    const QHash<const QObject *, QRectF> &regions = WindowDragExclusionRegistry::instance().regions();
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
        const bool own = std::any_of(m_buttons.begin(), m_buttons.end(),
                                     [owner = it.key()](const DragButton *button) { return button == owner; });
        // A page keeps its presses from the window drag too, but the buttons float over pages.
        const bool page = qobject_cast<const BottomSheet *>(it.key()) != nullptr;
        if (!own && !page)
            areas.append(it.value().translated(-origin));
    }
    for (DragButton *button : std::as_const(m_buttons))
        button->setKeepClear(areas);
}

void FloatingButtonsLayer::updateInputArea()
{
    // The layer takes input only where a shown button lies: the mask is the union of their rectangles. An empty
    // mask would mean no mask at all, so a layer without a shown button is hidden instead.
    QRegion area;
    for (DragButton *button : std::as_const(m_buttons)) {
        if (!button->isHidden())
            area += button->geometry();
    }
    if (area.isEmpty() || !m_visibility.areVisible()) {
        hide();
        return;
    }
    setMask(area);
    show();
}

} // namespace quorvel::app
