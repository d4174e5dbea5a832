#pragma once

#include <compare>
#include <string_view>

namespace vx {

// A logging level: a name and a value; records pass a logger when their value is at least the
// logger's level value.
struct LogLevel {
  std::string_view name;
  int value = 0;

  constexpr bool operator==(const LogLevel& other) const { return value == other.value; }
  constexpr std::strong_ordering operator<=>(const LogLevel& other) const {
    return value <=> other.value;
  }

  static const LogLevel ALL;
  static const LogLevel FINEST;
  static const LogLevel FINER;
  static const LogLevel FINE;
  static const LogLevel CONFIG;
  static const LogLevel INFO;
  static const LogLevel WARNING;
  static const LogLevel SEVERE;
  static const LogLevel SHOUT;
  static const LogLevel OFF;
};

inline constexpr LogLevel LogLevel::ALL{"ALL", 0};
inline constexpr LogLevel LogLevel::FINEST{"FINEST", 300};
inline constexpr LogLevel LogLevel::FINER{"FINER", 400};
inline constexpr LogLevel LogLevel::FINE{"FINE", 500};
inline constexpr LogLevel LogLevel::CONFIG{"CONFIG", 700};
inline constexpr LogLevel LogLevel::INFO{"INFO", 800};
inline constexpr LogLevel LogLevel::WARNING{"WARNING", 900};
inline constexpr LogLevel LogLevel::SEVERE{"SEVERE", 1000};
inline constexpr LogLevel LogLevel::SHOUT{"SHOUT", 1200};
inline constexpr LogLevel LogLevel::OFF{"OFF", 2000};

}  // namespace vx
