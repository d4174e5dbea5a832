#pragma once

#include <cstdint>
#include <string>

namespace vx {

// Calendar arithmetic on the proleptic Gregorian calendar, with no time zone involved.

// Days since 1970-01-01 of a civil date; months outside 1..12 roll into neighbouring years.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

// "YYYY-MM-DDTHH:MM:SS.mmm" of a moment given in milliseconds since 1970-01-01T00:00:00.
std::string formatIsoMillis(std::int64_t millis);

// "HH:MM:SS" of the time of day of a moment in milliseconds (whole days drop out).
std::string formatTimeOfDay(std::int64_t millis);

}  // namespace vx
