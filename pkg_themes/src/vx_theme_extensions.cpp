/*
 * Blends theme extensions of the same kind, so that one theme can pass gradually into another.
 * Each lerp first checks that the other extension has exactly its own class, then copies itself
 * and overwrites the copy's fields with values between the two ends, t running from this side at 0
 * to the other side at 1. Neither input is changed, and the caller gets a newly allocated object
 * in every case. The methods share no state and differ only in the fields they blend, so a change
 * to the checking pattern has to be repeated in each of them.
 */
#include "pkg_themes/vx_theme_extensions.hpp"

#include "pkg_themes/argb.hpp"

namespace vx {

std::shared_ptr<const VXThemeExtension> VXApplicationScaffoldThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  // A null `other` gives a null pointer here, as does an extension of an unrelated class, so one
  // test below covers both.
  const auto* o = dynamic_cast<const VXApplicationScaffoldThemeExtension*>(other.get());
  // The cast alone would also accept a subclass; the typeid comparison demands the exact class.
  // The null test must stay first, because typeid on a dereferenced null pointer throws
  // std::bad_typeid. On a mismatch t is ignored: even at t = 1 the result carries this side's
  // values.
  if (o == nullptr || typeid(*o) != typeid(VXApplicationScaffoldThemeExtension))
    return std::make_shared<VXApplicationScaffoldThemeExtension>(*this);
  // Starting from a copy means that a field without a line below keeps this side's value at every
  // t, so a newly added field needs its own line here to take part in the blend.
  auto r = std::make_shared<VXApplicationScaffoldThemeExtension>(*this);
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXButtonThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXButtonThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXButtonThemeExtension))
    return std::make_shared<VXButtonThemeExtension>(*this);
  auto r = std::make_shared<VXButtonThemeExtension>(*this);
  // The sizes are optional and a missing end counts as 0: a gap of 4 against none gives 2 at t =
  // 0.5.
  r->minWidth = lerpDouble(minWidth, o->minWidth, t);
  r->minHeight = lerpDouble(minHeight, o->minHeight, t);
  r->size3 = lerpDouble(size3, o->size3, t);
  r->gap = lerpDouble(gap, o->gap, t);
  // The flags have no in-between value, so they are taken from the other extension at once,
  // whatever t is. Even t = 0 yields its flags together with this side's sizes, so the result
  // there is not a plain copy of this extension.
  r->flag1 = o->flag1;
  r->showIconBesideLabel = o->showIconBesideLabel;
  r->flag3 = o->flag3;
  return r;
}

std::shared_ptr<const VXThemeExtension> VXCampaignThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXCampaignThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXCampaignThemeExtension))
    return std::make_shared<VXCampaignThemeExtension>(*this);
  auto r = std::make_shared<VXCampaignThemeExtension>(*this);
  // Every colour must be paired with the one of the same number; a mixed-up pair would still
  // compile, since all go through the same helper.
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  r->color3 = lerpColor(color3, o->color3, t);
  r->color4 = lerpColor(color4, o->color4, t);
  r->color5 = lerpColor(color5, o->color5, t);
  r->color6 = lerpColor(color6, o->color6, t);
  r->color7 = lerpColor(color7, o->color7, t);
  r->color8 = lerpColor(color8, o->color8, t);
  r->color9 = lerpColor(color9, o->color9, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXCustomerStorageUsedIndicatorThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXCustomerStorageUsedIndicatorThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXCustomerStorageUsedIndicatorThemeExtension))
    return std::make_shared<VXCustomerStorageUsedIndicatorThemeExtension>(*this);
  auto r = std::make_shared<VXCustomerStorageUsedIndicatorThemeExtension>(*this);
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  r->color3 = lerpColor(color3, o->color3, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXDesktopThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXDesktopThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXDesktopThemeExtension))
    return std::make_shared<VXDesktopThemeExtension>(*this);
  auto r = std::make_shared<VXDesktopThemeExtension>(*this);
  // Blended by plain arithmetic without a helper, so t is not clamped here: from 10 to 30, t = 0.5
  // gives 20 and t = 1.5 would give 40.
  r->value = value + (o->value - value) * t;
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXDialogThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXDialogThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXDialogThemeExtension))
    return std::make_shared<VXDialogThemeExtension>(*this);
  auto r = std::make_shared<VXDialogThemeExtension>(*this);
  // Text style, colours and decorations each go through the helper for their own kind, all with
  // the same t, so the parts of a dialog change in step.
  r->textStyle = lerpTextStyle(textStyle, o->textStyle, t);
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  r->color3 = lerpColor(color3, o->color3, t);
  r->color4 = lerpColor(color4, o->color4, t);
  r->color5 = lerpColor(color5, o->color5, t);
  r->color6 = lerpColor(color6, o->color6, t);
  r->decoration1 = lerpDecoration(decoration1, o->decoration1, t);
  r->decoration2 = lerpDecoration(decoration2, o->decoration2, t);
  r->decoration3 = lerpDecoration(decoration3, o->decoration3, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXDrawerMenuItemThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXDrawerMenuItemThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXDrawerMenuItemThemeExtension))
    return std::make_shared<VXDrawerMenuItemThemeExtension>(*this);
  auto r = std::make_shared<VXDrawerMenuItemThemeExtension>(*this);
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  r->color3 = lerpColor(color3, o->color3, t);
  r->color4 = lerpColor(color4, o->color4, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXDrawerMenuThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXDrawerMenuThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXDrawerMenuThemeExtension))
    return std::make_shared<VXDrawerMenuThemeExtension>(*this);
  auto r = std::make_shared<VXDrawerMenuThemeExtension>(*this);
  r->color1 = lerpColor(color1, o->color1, t);
  r->color2 = lerpColor(color2, o->color2, t);
  return r;
}

std::shared_ptr<const VXThemeExtension> VXFormFieldThemeExtension::lerp(
    const std::shared_ptr<const VXThemeExtension>& other, double t) const {
  const auto* o = dynamic_cast<const VXFormFieldThemeExtension*>(other.get());
  if (o == nullptr || typeid(*o) != typeid(VXFormFieldThemeExtension))
    return std::make_shared<VXFormFieldThemeExtension>(*this);
  auto r = std::make_shared<VXFormFieldThemeExtension>(*this);
  // Each inset and decoration is blended only with its namesake; the two sets do not influence one
  // another.
  r->inset1 = lerpEdgeInsets(inset1, o->inset1, t);
  r->decoration1 = lerpDecoration(decoration1, o->decoration1, t);
  r->inset2 = lerpEdgeInsets(inset2, o->inset2, t);
  r->decoration2 = lerpDecoration(decoration2, o->decoration2, t);
  return r;
}

}  // namespace vx
