#pragma once
// A clock that stands still, so archive rows and captions written "now" can
// be compared with what a test expects.

#include "app/Services.h"

#include <QDateTime>

namespace testing {

class FixedClock : public app::Clock {
public:
    QDateTime at{QDate(2004, 3, 5), QTime(9, 30)};
    QDateTime now() const override { return at; }
};

} // namespace testing
