#include "app/ui/theme/app_icons.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <unordered_map>

namespace quorvel::app {

namespace {

QString iconFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(AppIcons::kFontFile);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.value(0);
    }();
    return family;
}

} // namespace

QString AppIcons::ligature(AppIcon icon)
{
    switch (icon) {
    case AppIcon::Add:
        return QStringLiteral("add");
    case AppIcon::List:
        return QStringLiteral("format_list_bulleted");
    case AppIcon::Person:
        return QStringLiteral("person");
    case AppIcon::PersonAdd:
        return QStringLiteral("person_add_alt_1");
    case AppIcon::TextFields:
        return QStringLiteral("text_fields");
    case AppIcon::Image:
        return QStringLiteral("image");
    case AppIcon::BrokenImage:
        return QStringLiteral("broken_image");
    case AppIcon::FormatShapes:
        return QStringLiteral("format_shapes");
    case AppIcon::Dashboard:
        return QStringLiteral("dashboard");
    case AppIcon::Colorize:
        return QStringLiteral("colorize");
    case AppIcon::Settings:
        return QStringLiteral("settings");
    case AppIcon::Tune:
        return QStringLiteral("tune");
    case AppIcon::Insights:
        return QStringLiteral("insights");
    case AppIcon::Build:
        return QStringLiteral("build");
    case AppIcon::ArrowBack:
        return QStringLiteral("arrow_back_ios_new");
    case AppIcon::MoreVert:
        return QStringLiteral("more_vert");
    case AppIcon::HelpOutline:
        return QStringLiteral("help_outline");
    case AppIcon::Star:
        return QStringLiteral("star");
    case AppIcon::StarBorder:
        return QStringLiteral("star_border");
    case AppIcon::Close:
        return QStringLiteral("close");
    case AppIcon::Error:
        return QStringLiteral("error");
    case AppIcon::Language:
        return QStringLiteral("language");
    case AppIcon::Folder:
        return QStringLiteral("folder");
    case AppIcon::FolderCopy:
        return QStringLiteral("folder_copy");
    case AppIcon::AttachMoney:
        return QStringLiteral("attach_money");
    case AppIcon::TrackChanges:
        return QStringLiteral("track_changes");
    case AppIcon::CheckCircle:
        return QStringLiteral("check_circle");
    case AppIcon::Check:
        return QStringLiteral("check");
    case AppIcon::Storage:
        return QStringLiteral("storage");
    case AppIcon::MenuBook:
        return QStringLiteral("menu_book");
    case AppIcon::ExpandMore:
        return QStringLiteral("expand_more");
    case AppIcon::Warning:
        return QStringLiteral("warning");
    case AppIcon::OpenInNew:
        return QStringLiteral("open_in_new");
    case AppIcon::ArrowUpward:
        return QStringLiteral("arrow_upward");
    case AppIcon::StickyNote:
        return QStringLiteral("sticky_note_2");
    case AppIcon::Lock:
        return QStringLiteral("lock");
    case AppIcon::LockOpen:
        return QStringLiteral("lock_open");
    case AppIcon::MonetizationOn:
        return QStringLiteral("monetization_on");
    case AppIcon::FolderOff:
        return QStringLiteral("folder_off");
    case AppIcon::AddCircle:
        return QStringLiteral("add_circle");
    case AppIcon::FolderOpen:
        return QStringLiteral("folder_open");
    case AppIcon::CheckCircleOutline:
        return QStringLiteral("check_circle_outline");
    case AppIcon::ContentCopy:
        return QStringLiteral("content_copy");
    case AppIcon::Delete:
        return QStringLiteral("delete");
    case AppIcon::PlayArrow:
        return QStringLiteral("play_arrow");
    case AppIcon::Pause:
        return QStringLiteral("pause");
    case AppIcon::ChevronLeft:
        return QStringLiteral("chevron_left");
    case AppIcon::ChevronRight:
        return QStringLiteral("chevron_right");
    case AppIcon::Visibility:
        return QStringLiteral("visibility");
    case AppIcon::VisibilityOff:
        return QStringLiteral("visibility_off");
    case AppIcon::CameraAlt:
        return QStringLiteral("camera_alt");
    case AppIcon::Stop:
        return QStringLiteral("stop");
    case AppIcon::Timer:
        return QStringLiteral("timer");
    case AppIcon::ArrowDownward:
        return QStringLiteral("arrow_downward");
    case AppIcon::Shuffle:
        return QStringLiteral("shuffle");
    case AppIcon::Archive:
        return QStringLiteral("archive");
    case AppIcon::Download:
        return QStringLiteral("file_download");
    case AppIcon::Refresh:
        return QStringLiteral("refresh");
    case AppIcon::Search:
        return QStringLiteral("search");
    case AppIcon::AllInclusive:
        return QStringLiteral("all_inclusive");
    case AppIcon::Assignment:
        return QStringLiteral("assignment");
    }
    return QString();
}

bool AppIcons::available()
{
    return !iconFamily().isEmpty();
}

QFont AppIcons::font(int pixelSize)
{
    QFont font(iconFamily());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void AppIcons::paint(QPainter &painter, const QRectF &rect, AppIcon icon, const QColor &color)
{
    if (!available())
        return;
    painter.save();
    painter.setFont(font(qRound(std::min(rect.width(), rect.height()))));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, ligature(icon));
    painter.restore();
}

QPixmap AppIcons::pixmap(AppIcon icon, const QColor &color, int size, qreal devicePixelRatio)
{
    // Drawn pictures, kept on the UI thread; the screens ask for few of them, each many times (every card's icons).
    struct Key {
        AppIcon icon;
        QRgb color;
        int size;
        qreal ratio;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &key) const noexcept
        {
            return qHashMulti(0, int(key.icon), key.color, key.size, key.ratio);
        }
    };
    static std::unordered_map<Key, QPixmap, KeyHash> drawn;
    constexpr size_t kMaxDrawn = 512;
    const Key key{icon, color.rgba(), size, devicePixelRatio};
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    if (drawn.size() >= kMaxDrawn)
        drawn.clear();
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, size, size), icon, color);
    painter.end();
    drawn.emplace(key, pixmap);
    return pixmap;
}

void AppIcons::paintProgressRing(QPainter &painter, const QRectF &rect, const QColor &color, int angle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(rect, -angle * 16, 270 * 16);
    painter.restore();
}

QPixmap AppIcons::pathPixmap(const QPainterPath &shape, const QColor &color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.fillPath(shape, color);
    return pixmap;
}

} // namespace quorvel::app
