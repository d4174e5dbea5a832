#pragma once

#include <array>
#include <string_view>

#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib {

// Colour space of a Block's fill or stroke colour.
enum class ColorSpace { gray, rgb, cmyk, DeviceGray, DeviceCMYK, Separation, undefined };

template <>
struct EnumNames<ColorSpace> {
  static constexpr std::string_view name = "ColorSpace";
  static constexpr std::array<std::string_view, 7> members = {
      "gray", "rgb", "cmyk", "DeviceGray", "DeviceCMYK", "Separation", "undefined"};
};

}  // namespace pdflib
