#pragma once

#include <memory>
#include <vector>

namespace vx {

// An immutable value carried by a theme and found in it by its class.
class VXThemeExtension {
 public:
  virtual ~VXThemeExtension() = default;
  // The value between this one (t = 0) and `other` (t = 1); this one unchanged when `other` is of
  // another class.
  virtual std::shared_ptr<const VXThemeExtension> lerp(
      const std::shared_ptr<const VXThemeExtension>& other, double t) const = 0;
};

using VXThemeExtensions = std::vector<std::shared_ptr<const VXThemeExtension>>;

}  // namespace vx
