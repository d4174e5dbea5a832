#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace StringListExtension {

// True when some element equals t once both are lower-cased.
bool containsIgnoreCase(const std::vector<std::string>& list, std::string_view t);

}  // namespace StringListExtension
