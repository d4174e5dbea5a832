/*
 * Draws icons in offscreen GTK windows and checks that each chosen member gives a plausible
 * picture, whether it comes from a font or from an SVG drawing. inkOf() renders one icon, lets the
 * main loop settle and measures the dark pixels, which the tests compare with loose bounds instead
 * of reference images. The fixture creates the GTK main object that the widgets need. The icon
 * fonts must be found, or the font tests fail.
 */
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>
#include <pangomm/layout.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pkg_icons/vx_glyph_icon.hpp"
#include "pkg_icons/vx_icon.hpp"
#include "pkg_icons/vx_icon_fonts.hpp"
#include "pkg_icons/vx_icon_tables.hpp"
#include "pkg_icons/vx_svg_icon.hpp"
#include "pkg_themes/argb.hpp"

namespace {

constexpr int kSize = 48;

// Handles events for a fixed 100 ms instead of stopping at the first empty queue, because drawing
// may be scheduled a little later. iteration(false) does not block, so the deadline holds.
void settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < until) {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
}

// The box starts inverted, so the first dark pixel sets all four sides. Without ink, right and
// bottom stay at -1 and the checks against the middle fail.
struct Ink {
  int count = 0;
  int left = kSize, right = -1, top = kSize, bottom = -1;
};

// The dark pixels of an icon drawn black on white, and their bounding box.
Ink inkOf(VXIcons icon) {
  Gtk::OffscreenWindow window;
  auto* drawn =
      Gtk::manage(new VXIcon(VXContext(), icon, {.color = vx::argb(0xFF000000), .size = kSize}));
  window.add(*drawn);
  window.show_all();
  settle();
  auto image = window.get_pixbuf();
  Ink ink;
  for (int y = 0; y < std::min(kSize, image->get_height()); ++y) {
    for (int x = 0; x < std::min(kSize, image->get_width()); ++x) {
      const guint8* p =
          image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
      // The three channels add up to 765 for white; below 300 means an average under 100, so the
      // light grey of smoothed edges does not count as ink.
      if (p[0] + p[1] + p[2] < 300) {
        ++ink.count;
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
    }
  }
  // With KV_BUNDLE_DIR set, each picture is also saved for viewing, in an "icons" folder beside
  // the bundle: /a/b gives /a/icons.
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  if (bundle) {
    const auto folder = std::filesystem::path(bundle).parent_path() / "icons";
    std::filesystem::create_directories(folder);
    image->save((folder / (VXIconsExtension::name(icon) + ".png")).string(), "png");
  }
  return ink;
}

struct IconFamilies : ::testing::Test {
  static void SetUpTestSuite() {
    // One main object serves the whole process, so it is created only if none exists and is
    // deliberately not deleted here.
    if (Gtk::Main::instance() == nullptr) new Gtk::Main();
  }
};

TEST_F(IconFamilies, TheBundlesFontsAreLoaded) {
  EXPECT_TRUE(VXIconFonts::ensureLoaded()) << VXIconFonts::folder();
  for (const char* font : {"MaterialIcons-Regular.ttf", "materialdesignicons-webfont.ttf",
                           "fontawesome-webfont.ttf"}) {
    EXPECT_TRUE(std::filesystem::exists(VXIconFonts::folder() / font)) << font;
  }
  for (const char* family : {"Material Icons", "Material Design Icons", "FontAwesome"}) {
    EXPECT_TRUE(VXGlyphIcon::hasFamily(family)) << family;
  }
}

// One member of every family: the font glyphs lay out as one square glyph that the font has
// (a missing font shows the name's letters or an empty box), the drawings put ink in the middle.
TEST_F(IconFamilies, EveryFamilyDrawsAPicture) {
  const struct {
    VXIcons icon;
    const char* family;
  } cases[] = {
      {VXIcons::dropDown, "Material Icons"},  // named glyph (ligature)
      {VXIcons::abc, "Material Icons"},
      {VXIcons::keySpace, "Material Icons"},  // code point
      {VXIcons::filePdf, "Material Design Icons"},
      {VXIcons::palette, "Material Design Icons"},
      {VXIcons::yesDiap, "FontAwesome"},
      {VXIcons::noDiap, "FontAwesome"},
      {VXIcons::gear, nullptr},                // EvilIcons, our drawing
      {VXIcons::keyEnter, nullptr},            // AntDesign, our drawing
      {VXIcons::savePdf, nullptr},             // Foundation, our drawing
      {VXIcons::scanner, nullptr},             // newer than Debian's community font
      {VXIcons::anchorCenterCenter, nullptr},  // the imposition set
      {VXIcons::facingHeadToHead, nullptr},
      {VXIcons::bugReport, nullptr},  // the line drawings
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VXIconsExtension::toString(c.icon));
    if (c.family != nullptr) {
      const VXIconGlyph& glyph = VXIconTables::glyph(c.icon);
      EXPECT_EQ(glyph.pangoFamily(), c.family);
      // The widget is never shown; it only supplies the Pango context for the layout.
      Gtk::DrawingArea probe;
      auto layout = probe.create_pango_layout(glyph.text());
      Pango::FontDescription font;
      font.set_family(glyph.pangoFamily());
      // An absolute size is in device units, so the glyph is 48 pixels high whatever the screen's
      // resolution; a plain size would be in points.
      font.set_absolute_size(kSize * PANGO_SCALE);
      layout->set_font_description(font);
      EXPECT_EQ(layout->get_unknown_glyphs_count(), 0) << "the font has the glyph";
      int w = 0, h = 0;
      layout->get_pixel_size(w, h);
      // The limit is 48 * 13 / 10 = 62 pixels. A ligature that did not form would lay out several
      // letters and be wider.
      EXPECT_LE(w, kSize * 13 / 10) << "one glyph, not the letters of its name";
    }
    const Ink ink = inkOf(c.icon);
    // More than 48 dark pixels rules out a blank or a stray speck, and fewer than 2073 of 2304
    // rules out a filled square. The four checks after that require the ink's box to contain the
    // middle, 24.
    EXPECT_GT(ink.count, kSize) << "ink where the glyph is";
    EXPECT_LT(ink.count, kSize * kSize * 9 / 10);
    EXPECT_LE(ink.left, kSize / 2);
    EXPECT_GE(ink.right, kSize / 2);
    EXPECT_LE(ink.top, kSize / 2);
    EXPECT_GE(ink.bottom, kSize / 2);
  }
}

// Members with a table drawing are skipped. For the others, the widget's actual content shows
// which way was taken.
TEST_F(IconFamilies, EveryMemberWithoutAPackagedFontHasADrawing) {
  for (std::size_t i = 0; i < kVXIconsCount; ++i) {
    const auto icon = static_cast<VXIcons>(i);
    const VXIconGlyph& glyph = VXIconTables::glyph(icon);
    if (VXIconTables::drawing(icon) != nullptr) continue;
    SCOPED_TRACE(VXIconsExtension::toString(icon));
    auto* drawn = Gtk::manage(new VXIcon(VXContext(), icon));
    // A community glyph counts as packaged only if the widget really chose a glyph icon, since the
    // installed font may lack newer ones. Otherwise an SVG icon must have taken its place.
    const bool packaged = glyph.fontFamily == "MaterialIcons" ||
                          glyph.fontFamily == "FontAwesome" ||
                          (glyph.fontFamily == "MaterialCommunityIcons" &&
                           dynamic_cast<VXGlyphIcon*>(drawn->content()) != nullptr);
    if (!packaged) {
      EXPECT_NE(dynamic_cast<VXSvgIcon*>(drawn->content()), nullptr);
    }
    if (auto* svg = dynamic_cast<VXSvgIcon*>(drawn->content())) {
      EXPECT_NO_THROW(VXSvgIcon::render(svg->svgText(), 24, vx::argb(0xFF000000)));
    }
    // The widget was never added to a container, so no parent will destroy it.
    delete drawn;
  }
}

}  // namespace
