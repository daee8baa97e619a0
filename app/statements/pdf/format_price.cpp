#include "app/statements/pdf/format_price.h"

#include <cmath>

namespace quorvel::app {

QString formatPrice(double value)
{
    if (value == std::trunc(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 2);
}

} // namespace quorvel::app
