/*
 * Converts between day counts and calendar dates, and writes millisecond moments as ISO text or a
 * time of day. Both calendar directions count years from 1 March, so a leap day falls at the end
 * of its year, and work in 400-year eras of 146097 days. Divisions that may meet negative values
 * go through floorDiv, which keeps moments before 1970 correct.
 */
#include "civil_time.hpp"

#include <cstdio>

namespace vx {

namespace {

// Rounds towards minus infinity where C++ division truncates: -1 by 86400000 gives -1, not 0. The
// divisor must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Day 0 becomes 719468, era 4, day 135080 of the era, year 369 of it and day 306 from March, which
// is 1 January 1970.
Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

}  // namespace

std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // The year must take its carry before month is overwritten: month 0 becomes December of the year
  // before.
  year += floorDiv(month - 1, 12);
  month = month - 12 * floorDiv(month - 1, 12);
  const std::int64_t y = year - (month <= 2);
  const std::int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const auto m = static_cast<unsigned>(month);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The day is added outside the era arithmetic, so one beyond the month's end simply runs on.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + (day - 1);
}

std::string formatIsoMillis(std::int64_t millis) {
  const std::int64_t days = floorDiv(millis, 86400000);
  std::int64_t rest = millis - days * 86400000;
  const Civil c = civilFromDays(days);
  const int ms = static_cast<int>(rest % 1000);
  rest /= 1000;
  if (c.year >= 0 && c.year <= 9999) {
    // Every date cell of a sheet comes here: digits written in place, without a format string.
    std::string out = "0000-00-00T00:00:00.000";
    // Fills digits from the right; `end` is the position just past the field.
    auto put = [&out](std::size_t end, std::int64_t value, int digits) {
      for (int i = 1; i <= digits; ++i, value /= 10)
        out[end - i] = static_cast<char>('0' + value % 10);
    };
    put(4, c.year, 4);
    put(7, c.month, 2);
    put(10, c.day, 2);
    put(13, rest / 3600, 2);
    put(16, rest / 60 % 60, 2);
    put(19, rest % 60, 2);
    put(23, ms, 3);
    return out;
  }
  char buffer[64];
  const char* yearFormat = (c.year >= 0 && c.year <= 9999) ? "%04lld" : "%+07lld";
  int n = std::snprintf(buffer, sizeof buffer, yearFormat, static_cast<long long>(c.year));
  std::snprintf(buffer + n, sizeof buffer - n, "-%02u-%02uT%02d:%02d:%02d.%03d", c.month, c.day,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60), ms);
  return buffer;
}

std::string formatTimeOfDay(std::int64_t millis) {
  std::int64_t seconds = floorDiv(millis, 1000);
  // Leaves 0 to 86399 even for negative moments: -1 ms gives 23:59:59.
  seconds -= floorDiv(seconds, 86400) * 86400;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buffer;
}

}  // namespace vx
