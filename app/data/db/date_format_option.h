#pragma once

#include <QString>

#include <array>

namespace quorvel::app {

// The four date display formats the user can choose among.
enum class DateFormatOption { dmyDots, dmySlashes, mdySlashes, ymdDashes };

// Every option, in declaration order (the order the format choosers list them in).
inline constexpr std::array<DateFormatOption, 4> kDateFormatOptions = {
    DateFormatOption::dmyDots, DateFormatOption::dmySlashes, DateFormatOption::mdySlashes, DateFormatOption::ymdDashes};

// The id kept in the preference store: the value's name exactly ("dmyDots").
QString optionId(DateFormatOption option);
// The date pattern with a four-digit year: "dd.MM.yyyy", "dd/MM/yyyy", "MM/dd/yyyy" or "yyyy-MM-dd".
QString pattern(DateFormatOption option);
// The pattern with its first "yyyy" replaced by "yy" (two-digit year).
QString shortPattern(DateFormatOption option);
// The current local date (engine::Clock) written with the option's pattern, shown beside the option in choosers.
QString previewSample(DateFormatOption option);

} // namespace quorvel::app
