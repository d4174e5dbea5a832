/*
 * Derives a full light and dark ThemeData from a few brand colours. The first call to light() or
 * dark() runs build(), which passes each standard theme through the virtual from() and caches both
 * results, so later reads return the stored objects. from() copies its base, puts the extensions
 * together, picks working colours for the brightness and then overwrites colour roles, text sizes
 * and component themes. What it does not assign, such as the error and outline colours, stays as
 * the base has it.
 */
#include "pkg_themes/base_theme.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/color_extension.hpp"
#include "pkg_themes/argb.hpp"

namespace vx {

namespace {

UiColor contrast(const UiColor& c) { return ColorExtension::mostContrastingBlackOrWhite(c); }

// Matches the exact class, as ThemeData::extension does, so an entry of a derived class does not
// stop the default from being added. Null entries are skipped.
bool hasExtension(const VXThemeExtensions& list, const std::type_info& type) {
  for (const auto& e : list) {
    if (e && typeid(*e) == type) return true;
  }
  return false;
}

TextStyle sized(TextStyle style, double size) {
  style.fontSize = size;
  return style;
}

TextStyle title(const TextStyle& from, double size) {
  TextStyle s = from;
  s.fontSize = size;
  s.fontWeight = 500;
  return s;
}

// The alphas are bytes: 15 is about 6% and 25 about 10% opacity. With no disabled entry,
// StateValue::resolve falls through to the pressed or general value for a disabled button too.
StateValue<UiColor> overlay(const UiColor& c) {
  return StateValue<UiColor>{.all = withAlpha(c, 15), .pressed = withAlpha(c, 25), .disabled = {}};
}

// Only `all` is set, so resolve() gives v in each state, disabled included.
template <class T>
StateValue<T> always(const T& v) {
  return StateValue<T>{.all = v, .pressed = {}, .disabled = {}};
}

}  // namespace

BaseTheme::BaseTheme(UiColor accent, UiColor primary, UiColor secondary, UiColor tertiary,
                     BaseThemeOptions options)
    : accent_(accent),
      primary_(primary),
      secondary_(secondary),
      tertiary_(tertiary),
      neutral_(argb(0xFFCFD8DC)),
      options_(std::move(options)) {}

// An override of from() must not read light() or dark(). During the first call light_ is still
// empty, so the read would enter build() again without end; during the second, dark() would reach
// the exception below.
void BaseTheme::build() const {
  if (light_ || dark_) throw StateError("LateInitializationError: themes have already been built");
  light_ = from(ThemeData::standardLight());
  dark_ = from(ThemeData::standardDark());
}

const ThemeData& BaseTheme::light() const {
  if (!light_) build();
  return *light_;
}

const ThemeData& BaseTheme::dark() const {
  if (!dark_) build();
  return *dark_;
}

ThemeData BaseTheme::from(const ThemeData& base) const {
  const bool light = VXThemeDataExtension::isLight(base);
  auto work = [light](const UiColor& c) { return light ? c : ColorExtension::monochrome(c); };
  // In the dark theme each brand colour goes through monochrome here, once, so code below must use
  // these and not the members to stay grey.
  const UiColor P = work(primary_), S = work(secondary_), T = work(tertiary_), A = work(accent_),
                H = work(neutral_);
  const UiColor B = light ? argb(0xFFFFFFFF) : contrast(argb(0xFFFFFFFF));
  const UiColor greyCF = argb(0xFFCFCFCF);

  ThemeData t = base;

  // Extensions: the theme's own, then those of this brightness, then the defaults not given.
  t.extensions = options_.extensions;
  // Lookup returns the first match, so an entry in the common list wins over one of the same class
  // added here for this brightness.
  const auto& own = light ? options_.extensionsLight : options_.extensionsDark;
  t.extensions.insert(t.extensions.end(), own.begin(), own.end());
  if (!hasExtension(t.extensions, typeid(VXButtonThemeExtension))) {
    auto b = std::make_shared<VXButtonThemeExtension>();
    b->minWidth = 50, b->minHeight = 50, b->size3 = 10, b->gap = 5;
    t.extensions.push_back(b);
  }
  if (!hasExtension(t.extensions, typeid(VXDialogThemeExtension))) {
    auto d = std::make_shared<VXDialogThemeExtension>();
    // Set before color4, which dereferences this optional to find its contrast.
    d->color1 = light ? S : ColorExtension::monochrome(P);
    d->color2 = B;
    d->color3 = light ? greyCF : ColorExtension::darken(greyCF, 200);
    d->color4 = contrast(*d->color1);
    d->color5 = contrast(B);
    d->color6 = contrast(greyCF);
    t.extensions.push_back(d);
  }

  t.primaryColor = P;
  t.primaryColorDark = ColorExtension::darken(P, 75);
  t.primaryColorLight = ColorExtension::lighten(P, 75);
  t.highlightColor = H;
  t.disabledColor = argb(0xFFDCDCDC);
  t.scaffoldBackgroundColor = t.canvasColor = t.cardColor = B;

  ColorScheme& cs = t.colorScheme;
  cs.primary = P, cs.onPrimary = contrast(P);
  cs.primaryContainer = B, cs.onPrimaryContainer = contrast(B);
  cs.inversePrimary = S;
  cs.secondary = S, cs.onSecondary = contrast(S);
  cs.secondaryContainer = B, cs.onSecondaryContainer = contrast(B);
  cs.tertiary = T, cs.onTertiary = contrast(T);
  cs.tertiaryContainer = greyCF, cs.onTertiaryContainer = contrast(greyCF);
  cs.surface = B, cs.surfaceTint = B, cs.surfaceContainer = B;

  t.textTheme.bodyLarge = sized(base.textTheme.bodyLarge, 16);
  t.textTheme.bodyMedium = sized(base.textTheme.bodyMedium, 14);
  t.textTheme.bodySmall = sized(base.textTheme.bodySmall, 12);
  // All three titles start from titleLarge, so they share its colour and family and differ only in
  // size: 18, 14 and 12.
  t.textTheme.titleLarge = title(base.textTheme.titleLarge, 18);
  t.textTheme.titleMedium = title(base.textTheme.titleLarge, 14);
  t.textTheme.titleSmall = title(base.textTheme.titleLarge, 12);
  t.primaryTextTheme.bodyLarge = sized(base.primaryTextTheme.bodyLarge, 16);
  t.primaryTextTheme.bodyMedium = sized(base.primaryTextTheme.bodyMedium, 14);
  t.primaryTextTheme.bodySmall = sized(base.primaryTextTheme.bodySmall, 12);
  // The primary titles come from the ordinary text theme's title style on purpose.
  t.primaryTextTheme.titleLarge = title(base.textTheme.titleLarge, 18);
  t.primaryTextTheme.titleMedium = title(base.textTheme.titleLarge, 14);
  t.primaryTextTheme.titleSmall = title(base.textTheme.titleLarge, 12);

  // App bar. Dark with a given foreground: the contrast colour of the dark background keeps it
  // readable whether that background is the brand's own app-bar colour or the grey primary.
  const UiColor appBarBackground = options_.appBar.value_or(P);
  UiColor F = contrast(P);
  if (options_.onAppBar) F = light ? *options_.onAppBar : contrast(appBarBackground);
  // Only the colour is replaced; an icon size given by the base is kept.
  IconThemeData appBarIcons = base.appBarTheme.iconTheme.value_or(IconThemeData{});
  appBarIcons.color = F;
  t.appBarTheme = AppBarTheme{.backgroundColor = appBarBackground,
                              .foregroundColor = F,
                              .iconTheme = appBarIcons,
                              .actionsIconTheme = appBarIcons,
                              .centerTitle = false,
                              .toolbarHeight = 56};

  t.drawerTheme = DrawerTheme{.backgroundColor = B, .rectangularShape = true};
  t.dividerColor = ColorExtension::darken(B, 200);
  const RoundedShape rounded10{.radius = 10, .side = std::nullopt};
  t.dialogTheme = DialogTheme{.shape = rounded10, .backgroundColor = light ? B : P};

  ButtonStyle filled;
  filled.backgroundColor = always(P);
  filled.foregroundColor = always(contrast(P));
  filled.iconColor = always(contrast(P));
  filled.overlayColor = overlay(B);
  // An explicit zero padding, whereas an unset one would leave the ambient padding in place.
  filled.padding = EdgeInsets{};
  filled.mouseCursor = always(MouseCursor::click);
  if (!options_.withDefaultButtonShapes) {
    filled.shape = RoundedShape{.radius = 5, .side = BorderSide{UiColor{}, 2}};
  }
  t.elevatedButtonStyle = t.filledButtonStyle = filled;

  ButtonStyle text;
  // Text buttons read the base scheme, not cs, whose surface has already become B, so they keep
  // the toolkit's own surface colour.
  text.backgroundColor = always(base.colorScheme.surface);
  text.foregroundColor = StateValue<UiColor>{
      .all = base.colorScheme.onSurface, .pressed = {}, .disabled = argb(0xFFDCDCDC)};
  text.iconColor = always(base.colorScheme.onSurface);
  text.overlayColor = overlay(B);
  t.textButtonStyle = text;

  ButtonStyle outlined;
  outlined.overlayColor = overlay(P);
  outlined.padding = EdgeInsets{};
  outlined.iconColor = always(P);
  // The visible outline is this side; the shape below only rounds the corners and carries no
  // border of its own.
  outlined.side = BorderSide{P, 2};
  outlined.mouseCursor = always(MouseCursor::click);
  if (!options_.withDefaultButtonShapes) {
    outlined.shape = RoundedShape{.radius = 5, .side = std::nullopt};
  }
  t.outlinedButtonStyle = outlined;

  t.iconTheme = base.iconTheme;
  t.iconTheme.color = P;
  t.snackBarTheme =
      SnackBarTheme{.backgroundColor = P,
                    .contentTextStyle = TextStyle{
                        .color = contrast(P), .fontSize = 12, .fontWeight = {}, .fontFamily = {}}};
  // The light branch keeps the base's optional, which may be empty; wrapping the dark one in
  // std::optional gives both branches the same type.
  t.datePickerTheme =
      DatePickerTheme{.backgroundColor = light ? B : P,
                      .shape = rounded10,
                      .todayForegroundColor = light ? base.datePickerTheme.todayForegroundColor
                                                    : std::optional(contrast(B))};
  t.floatingActionButtonTheme = FloatingActionButtonTheme{
      .backgroundColor = A, .foregroundColor = contrast(A), .mouseCursor = MouseCursor::click};
  t.tabBarTheme = TabBarTheme{
      .indicatorColor = A, .labelColor = contrast(B), .unselectedLabelColor = argb(0xFF7F7F7F)};
  // Fixed in both themes rather than taken from the brand, so the text colour is computed from it.
  const UiColor teal = argb(0xFF009688);
  t.tooltipTheme = TooltipTheme{
      .padding = EdgeInsets::all(6.666666666666667),
      .decoration = BoxDecoration{.color = teal,
                                  .border = BorderSide{argb(0xFFCFD8DC), 1},
                                  .borderRadius = std::nullopt,
                                  .boxShadow = {}},
      .textStyle =
          TextStyle{.color = contrast(teal), .fontSize = 12, .fontWeight = {}, .fontFamily = {}}};
  t.popupMenuTheme = PopupMenuTheme{.color = B, .surfaceTintColor = B};
  return t;
}

}  // namespace vx
