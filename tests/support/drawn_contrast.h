#pragma once

#include "app/ui/theme/app_colors.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace quorvel::tests {

// The primary colours a contrast test draws with: a light one, the default middle one and a dark one.
struct NamedPrimary {
    const char *name;
    QRgb color;
};
inline constexpr NamedPrimary kTestedPrimaries[] = {
    {"light", 0xFFFAF082}, {"middle", 0xFF60827D}, {"dark", 0xFF1B2A49}};

// A test's data: the column "primary" and a row for each tested primary colour.
inline void addPrimaryRows()
{
    QTest::addColumn<QRgb>("primary");
    for (const NamedPrimary &primary : kTestedPrimaries)
        QTest::newRow(primary.name) << primary.color;
}

// The colour that covers most of the picture: the fill the button paints (or the ground where it paints none).
inline QColor dominantColor(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// The contrast of what is drawn on the fill: the pixel that stands out most from it. Smoothed edges lie between
// the text's colour and the fill, so this is never more than the text's own contrast.
inline double drawnContrast(const QImage &image, const QColor &fill)
{
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, app::AppColors::contrastRatio(QColor::fromRgb(image.pixel(x, y)), fill));
    return best;
}

// The contrast of a button's outline against the ground around it: the pixel of its top and bottom edges (the
// three rows at each, along the middle half of its width, away from the rounded corners) that stands out most.
inline double rimContrast(const QImage &image, const QColor &ground)
{
    double best = 1.0;
    const int rows = std::min(3, image.height() / 2);
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
        for (int row = 0; row < rows; ++row)
            for (const int y : {row, image.height() - 1 - row})
                best = std::max(best, app::AppColors::contrastRatio(QColor::fromRgb(image.pixel(x, y)), ground));
    return best;
}

// The inside of a button's picture, away from its rounded ends and its rim: `insetX` from the left and right edges,
// `insetY` from the top and bottom, so that only the fill and what is drawn on it remain.
inline QImage innerPart(const QImage &image, int insetX, int insetY)
{
    return image.copy(image.rect().adjusted(insetX, insetY, -insetX, -insetY));
}

// What a field shows inside its rim, as it stands on the screen (taken from its window, so that a translucent fill
// lies over what is below it): a text box's page, a line's inside 4 pixels from its edges.
inline QImage fieldInside(const QWidget *field)
{
    const QWidget *area = field;
    QRect inside = field->rect().adjusted(4, 4, -4, -4);
    if (const auto *box = qobject_cast<const QAbstractScrollArea *>(field)) {
        area = box->viewport();
        inside = area->rect();
    }
    QWidget *window = field->window();
    return window->grab(QRect(area->mapTo(window, inside.topLeft()), inside.size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How a field's text reads: the contrast of what is drawn inside the field to the fill it is drawn on.
struct FieldReading {
    QColor fill;
    double contrast;
};
inline FieldReading fieldReading(const QWidget *field)
{
    const QImage inside = fieldInside(field);
    const QColor fill = dominantColor(inside);
    return {fill, drawnContrast(inside, fill)};
}

// How a field reads empty, showing its placeholder, and with `typed` typed into it. The field is emptied first.
struct TypingReading {
    FieldReading placeholder;
    FieldReading typed;
};
inline TypingReading readTyping(QWidget *field, const QString &typed)
{
    QMetaObject::invokeMethod(field, "clear");
    // Read without the focus, so that the caret, drawn in a colour of its own, stands in for neither.
    field->clearFocus();
    const FieldReading placeholder = fieldReading(field);
    field->setFocus();
    QTest::keyClicks(field, typed);
    field->clearFocus();
    return {placeholder, fieldReading(field)};
}

} // namespace quorvel::tests
