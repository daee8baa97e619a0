#pragma once

#include <QString>

namespace quorvel::app {

// A price as a statement's revision lines show it: a whole amount without a decimal point ("50"), any other with
// exactly two decimals ("49.50", "33.33").
QString formatPrice(double value);

} // namespace quorvel::app
