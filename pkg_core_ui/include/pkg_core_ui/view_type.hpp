#pragma once

#include <string>

// Display modes of the label control, which renders by position; only `form` (0) is named
// elsewhere.
enum class ViewType {
  form,
  text,
  title,
  subtitle,
  caption,
  value,
  compact,
};

namespace ViewTypeExtension {

// "ViewType." and the member's name.
std::string toString(ViewType type);

}  // namespace ViewTypeExtension
