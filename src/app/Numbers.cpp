/*
 * Formats doubles for the windows: rounds to two decimals, drops trailing zeros, then swaps '.'
 * for the default locale's decimal point.
 */
#include "Numbers.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

QString withLocaleSeparator(QString text) {
    text.replace(u'.', QLocale().decimalPoint());
    return text;
}

// Fixed two decimals without trailing zeros, '.' as separator.
QString twoDecimals(double value) {
    // For example 2.499 gives "2.50", then "2.5"; 40 gives "40.00", "40.", then "40"; a tiny
    // negative gives "-0.00", "-0" and then "0".
    QString s = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    if (s == u"-0") s = u"0"_s;
    return s;
}

} // namespace

// 0.5 becomes ".5" and -0.5 becomes "-.5"; 0.001 rounds to "0" and so gives an empty text.
QString formatHashDecimals(double value) {
    QString s = twoDecimals(value);
    if (s == u"0") return {};
    // "#" before the separator writes no leading zero.
    if (s.startsWith(u"0."))
        s.remove(0, 1);
    else if (s.startsWith(u"-0."))
        s.remove(1, 1);
    return withLocaleSeparator(s);
}

QString formatZeroDecimals(double value) {
    return withLocaleSeparator(twoDecimals(value));
}

// Fifteen significant digits in general form, which switches to an exponent for very large or very
// small values.
QString formatGeneral(double value) {
    return withLocaleSeparator(QString::number(value, 'g', 15));
}

} // namespace app
