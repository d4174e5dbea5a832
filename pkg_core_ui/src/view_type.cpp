/*
 * Gives each view type its qualified name as text.
 */
#include "pkg_core_ui/view_type.hpp"

namespace ViewTypeExtension {

std::string toString(ViewType type) {
  switch (type) {
    case ViewType::form:
      return "ViewType.form";
    case ViewType::text:
      return "ViewType.text";
    case ViewType::title:
      return "ViewType.title";
    case ViewType::subtitle:
      return "ViewType.subtitle";
    case ViewType::caption:
      return "ViewType.caption";
    case ViewType::value:
      return "ViewType.value";
    case ViewType::compact:
      return "ViewType.compact";
  }
  // Reached only by a value outside the enumerators. With no default label above, compilers can
  // still warn about an enumerator without a case.
  return "ViewType.unknown";
}

}  // namespace ViewTypeExtension
