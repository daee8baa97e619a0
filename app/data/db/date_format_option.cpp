#include "app/data/db/date_format_option.h"

#include "engine/time/clock.h"

#include <QLocale>

namespace quorvel::app {

QString optionId(DateFormatOption option)
{
    switch (option) {
    case DateFormatOption::dmyDots:
        return QStringLiteral("dmyDots");
    case DateFormatOption::dmySlashes:
        return QStringLiteral("dmySlashes");
    case DateFormatOption::mdySlashes:
        return QStringLiteral("mdySlashes");
    case DateFormatOption::ymdDashes:
        return QStringLiteral("ymdDashes");
    }
    Q_UNREACHABLE();
}

QString pattern(DateFormatOption option)
{
    switch (option) {
    case DateFormatOption::dmyDots:
        return QStringLiteral("dd.MM.yyyy");
    case DateFormatOption::dmySlashes:
        return QStringLiteral("dd/MM/yyyy");
    case DateFormatOption::mdySlashes:
        return QStringLiteral("MM/dd/yyyy");
    case DateFormatOption::ymdDashes:
        return QStringLiteral("yyyy-MM-dd");
    }
    Q_UNREACHABLE();
}

QString shortPattern(DateFormatOption option)
{
    QString text = pattern(option);
    const qsizetype year = text.indexOf(QLatin1String("yyyy"));
    if (year >= 0)
        text.replace(year, 4, QStringLiteral("yy"));
    return text;
}

QString previewSample(DateFormatOption option)
{
    return QLocale::c().toString(engine::Clock::instance().now(), pattern(option));
}

} // namespace quorvel::app
