#pragma once
// Numbers as the windows and the archive write them, with the decimal
// separator of the workstation (the default QLocale).

#include <QString>

namespace app {

QString formatHashDecimals(double value); // "#.##": 2,5  ,5  40; zero gives nothing
QString formatZeroDecimals(double value); // "0.##": 2,5  0,5  40  0
QString formatGeneral(double value);      // shortest general form: 2,5  0,5  40

} // namespace app
