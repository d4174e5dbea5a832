/*
 * Value structs that a theme carries in its VXThemeExtensions list and that ThemeData::extension
 * finds by exact class. Code makes an object, assigns its fields and then stores it as a pointer
 * to const, through which it can only be read. An unset optional means the theme gives no value.
 * BaseTheme::from adds a button and a dialog extension when the theme lists none; it adds no
 * default for the other classes.
 */
#pragma once

#include <memory>
#include <optional>

#include "pkg_core_ui/ui_color.hpp"
#include "pkg_themes/theme_values.hpp"
#include "pkg_themes/vx_theme_extension.hpp"

namespace vx {

// The extra colour roles and sizes of the kit's controls that every theme carries. Fields are
// named by role where a control reads them, else by position. Only the button extension is read
// by a control; the others travel with the theme and are interpolated with it.

struct VXApplicationScaffoldThemeExtension : VXThemeExtension {
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;

  // The result has to be of this same class, since ThemeData::extension compares typeid and would
  // not find a value of another type.
  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

// BaseTheme::from supplies 50 by 50 with a size3 of 10 and a gap of 5 only when no extension of
// this class is listed. A listed one is used whole, so its unset fields are not filled from those
// defaults.
struct VXButtonThemeExtension : VXThemeExtension {
  std::optional<double> minWidth;
  std::optional<double> minHeight;
  // Read by no control.
  std::optional<double> size3;
  std::optional<double> gap;
  // flag1 and flag3 are read by no control; showIconBesideLabel is the filled button's rule.
  std::optional<bool> flag1;
  std::optional<bool> showIconBesideLabel;
  std::optional<bool> flag3;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

// BaseTheme::from adds no default of this class, so a lookup can return nullptr and the caller
// must check.
struct VXCampaignThemeExtension : VXThemeExtension {
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;
  std::optional<UiColor> color3;
  std::optional<UiColor> color4;
  std::optional<UiColor> color5;
  std::optional<UiColor> color6;
  std::optional<UiColor> color7;
  std::optional<UiColor> color8;
  std::optional<UiColor> color9;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

struct VXCustomerStorageUsedIndicatorThemeExtension : VXThemeExtension {
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;
  std::optional<UiColor> color3;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

struct VXDesktopThemeExtension : VXThemeExtension {
  // Not optional, so it has no absent state: an instance that sets nothing still carries 50.
  double value = 50;
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

// The default made by BaseTheme::from sets the six colours and leaves the text style and the three
// decorations unset, so a reader has to cope with both.
struct VXDialogThemeExtension : VXThemeExtension {
  std::optional<TextStyle> textStyle;
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;
  std::optional<UiColor> color3;
  std::optional<UiColor> color4;
  std::optional<UiColor> color5;
  std::optional<UiColor> color6;
  std::optional<BoxDecoration> decoration1;
  std::optional<BoxDecoration> decoration2;
  std::optional<BoxDecoration> decoration3;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

struct VXDrawerMenuItemThemeExtension : VXThemeExtension {
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;
  std::optional<UiColor> color3;
  std::optional<UiColor> color4;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

struct VXDrawerMenuThemeExtension : VXThemeExtension {
  std::optional<UiColor> color1;
  std::optional<UiColor> color2;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

struct VXFormFieldThemeExtension : VXThemeExtension {
  std::optional<EdgeInsets> inset1;
  std::optional<BoxDecoration> decoration1;
  std::optional<EdgeInsets> inset2;
  std::optional<BoxDecoration> decoration2;

  std::shared_ptr<const VXThemeExtension> lerp(const std::shared_ptr<const VXThemeExtension>& other,
                                               double t) const override;
};

}  // namespace vx
