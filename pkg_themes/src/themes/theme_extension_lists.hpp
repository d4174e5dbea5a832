/*
 * Builds the extension objects that customer themes list in their options. Each helper allocates a
 * fresh object, fills its fields from the arguments in order and returns it as a shared pointer,
 * so no two themes share a value through these calls. Since many arguments have the same type,
 * swapping two of them compiles and only shows as wrong colours.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "pkg_themes/argb.hpp"
#include "pkg_themes/vx_theme_extensions.hpp"

namespace vx::theme_lists {

// Shorthands for the extension values of the customer themes.

inline std::shared_ptr<VXButtonThemeExtension> button(double w, double h, double s3, double gap) {
  auto e = std::make_shared<VXButtonThemeExtension>();
  e->minWidth = w, e->minHeight = h, e->size3 = s3, e->gap = gap;
  // The flags are the same for all callers; a theme that needs another value must set it on the
  // returned object.
  e->flag1 = e->showIconBesideLabel = e->flag3 = false;
  return e;
}

inline std::shared_ptr<VXCustomerStorageUsedIndicatorThemeExtension> storage(UiColor a, UiColor b,
                                                                             UiColor c) {
  auto e = std::make_shared<VXCustomerStorageUsedIndicatorThemeExtension>();
  e->color1 = a, e->color2 = b, e->color3 = c;
  return e;
}

inline std::shared_ptr<VXCampaignThemeExtension> campaign(std::initializer_list<std::uint32_t> c) {
  auto e = std::make_shared<VXCampaignThemeExtension>();
  // Maps list positions to fields, so the first value goes to color1. At most nine values may be
  // passed; with fewer, the remaining fields keep their defaults. A value of 0x00000000 still sets
  // its field, to a fully transparent colour.
  std::optional<UiColor>* fields[] = {&e->color1, &e->color2, &e->color3, &e->color4, &e->color5,
                                      &e->color6, &e->color7, &e->color8, &e->color9};
  int i = 0;
  for (std::uint32_t v : c) *fields[i++] = argb(v);
  return e;
}

inline std::shared_ptr<VXDesktopThemeExtension> desktop(double v, UiColor a, UiColor b) {
  auto e = std::make_shared<VXDesktopThemeExtension>();
  e->value = v, e->color1 = a, e->color2 = b;
  return e;
}

inline std::shared_ptr<VXFormFieldThemeExtension> formField(UiColor fill) {
  auto e = std::make_shared<VXFormFieldThemeExtension>();
  // The order is left, top, right, bottom, so this is 5 above and below and nothing at the sides.
  e->inset2 = EdgeInsets{0, 5, 0, 5};
  // Only the fill is set. Empty braces leave border and radii absent, which lerpDecoration treats
  // differently from a border that is present.
  e->decoration2 = BoxDecoration{.color = fill, .border = {}, .borderRadius = {}, .boxShadow = {}};
  return e;
}

inline std::shared_ptr<VXApplicationScaffoldThemeExtension> scaffold(UiColor a, UiColor b) {
  auto e = std::make_shared<VXApplicationScaffoldThemeExtension>();
  e->color1 = a, e->color2 = b;
  return e;
}

// Takes optionals, unlike its neighbours, so that a theme can leave one of the colours unset by
// passing nullopt.
inline std::shared_ptr<VXDrawerMenuThemeExtension> drawerMenu(std::optional<UiColor> a,
                                                              std::optional<UiColor> b) {
  auto e = std::make_shared<VXDrawerMenuThemeExtension>();
  e->color1 = a, e->color2 = b;
  return e;
}

inline std::shared_ptr<VXDrawerMenuItemThemeExtension> drawerItem(UiColor a, UiColor b, UiColor c,
                                                                  UiColor d) {
  auto e = std::make_shared<VXDrawerMenuItemThemeExtension>();
  e->color1 = a, e->color2 = b, e->color3 = c, e->color4 = d;
  return e;
}

// Black with alpha 0xDD.
inline constexpr UiColor kBlack87 = argb(0xDD000000);

}  // namespace vx::theme_lists
