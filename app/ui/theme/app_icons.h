#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;
class QPainterPath;

namespace quorvel::app {

// The interface's icons: glyphs of the Material Icons font (Apache License 2.0, installed with the
// system's fonts), each named by its ligature.
enum class AppIcon {
    Add,
    List,
    Person,
    PersonAdd,
    TextFields,
    Image,
    BrokenImage,
    FormatShapes,
    Dashboard,
    Colorize,
    Settings,
    Tune,
    Insights,
    Build,
    ArrowBack,
    MoreVert,
    HelpOutline,
    Star,
    StarBorder,
    Close,
    Error,
    Language,
    Folder,
    FolderCopy,
    AttachMoney,
    TrackChanges,
    CheckCircle,
    Check,
    Storage,
    MenuBook,
    ExpandMore,
    Warning,
    OpenInNew,
    ArrowUpward,
    StickyNote,
    Lock,
    LockOpen,
    MonetizationOn,
    FolderOff,
    AddCircle,
    FolderOpen,
    CheckCircleOutline,
    ContentCopy,
    Delete,
    PlayArrow,
    Pause,
    ChevronLeft,
    ChevronRight,
    CameraAlt,
    Visibility,
    VisibilityOff,
    Stop,
    Timer,
    ArrowDownward,
    Shuffle,
    Archive,
    Download,
    Refresh,
    Search,
    AllInclusive,
    Assignment,
};

class AppIcons {
public:
    static inline const QString kFontFile =
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

    static QString ligature(AppIcon icon);
    // False when the icon font could not be loaded: icons are then left blank, never spelled out.
    static bool available();
    static QFont font(int pixelSize);
    // Draws the icon centred in rect, as large as the smaller side.
    static void paint(QPainter &painter, const QRectF &rect, AppIcon icon, const QColor &color);
    // The icon drawn once for each colour, size and pixel ratio: every caller of the same shares its pixels (a caller
    // that paints on its copy gets pixels of its own).
    static QPixmap pixmap(AppIcon icon, const QColor &color, int size, qreal devicePixelRatio = 1.0);
    // One frame of a small progress ring: a three-quarter arc on the circle in rect, turned by `angle` degrees.
    static void paintProgressRing(QPainter &painter, const QRectF &rect, const QColor &color, int angle);
    // A shape drawn on a 24 by 24 grid, filled with the colour and scaled to size.
    static QPixmap pathPixmap(const QPainterPath &shape, const QColor &color, int size, qreal devicePixelRatio = 1.0);
};

} // namespace quorvel::app
