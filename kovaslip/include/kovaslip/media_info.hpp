#pragma once

#include <cstdint>
#include <string>

// One counted media line.
struct MediaInfo {
  std::string naam;
  std::int64_t aantal = 0;

  bool operator==(const MediaInfo&) const = default;
  // "- naam: 3x"
  std::string asMarkdown() const;
  std::string toString() const;
};
