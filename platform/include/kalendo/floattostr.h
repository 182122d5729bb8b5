// FloatToStr: the number text of a TDateTime (or any double).
#pragma once

#include <QString>

/// The value rounded to 15 significant digits. Plain notation when it has at
/// most 15 digits before the decimal point and a magnitude of at least 0.0001,
/// or is 0: no trailing zeros, no separator for a whole value, "-" for a
/// negative one, kalendo::dateSettings().DecimalSeparator before a fraction
/// (36526, -0.5, 3,25 with ','). Otherwise scientific: "1E20", "1.5E-5",
/// "-1.23456789012346E30". NaN and infinities: "NAN", "INF", "-INF".
QString FloatToStr(double value);

/// As FloatToStr with an explicit decimal separator (the locale-free core).
QString FloatToStr(double value, QChar decimalSeparator);
