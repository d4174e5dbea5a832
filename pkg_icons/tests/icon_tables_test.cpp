/*
 * Checks the icon tables and the SVG functions without a window. The loops cast each index below
 * kVXIconsCount to a member, which relies on the enum being numbered from 0 without gaps. The
 * table tests look at sizes, shared entries and the form of each drawing, and the last two tests
 * pin down how the stroke width is replaced and how a drawing is tinted.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pkg_core/vx_exception.hpp"
#include "pkg_icons/vx_icon_tables.hpp"
#include "pkg_icons/vx_icons.hpp"
#include "pkg_icons/vx_svg_icon.hpp"
#include "pkg_themes/argb.hpp"

TEST(VXIconTablesTest, EveryMemberResolvesAndTheTablesHaveTheirSizes) {
  // The sizes are written out, so adding or removing a row means updating them here. There are
  // fewer distinct drawings than rows because several members share one.
  EXPECT_EQ(VXIconTables::drawingRowCount(), 205u);
  EXPECT_EQ(VXIconTables::distinctDrawingCount(), 184u);
  EXPECT_EQ(VXIconTables::glyphRowCount(), 302u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < kVXIconsCount; ++i) {
    const auto icon = static_cast<VXIcons>(i);
    EXPECT_NO_THROW(VXIconTables::glyph(icon)) << VXIconsExtension::toString(icon);
    names.insert(VXIconsExtension::name(icon));
  }
  // A set drops duplicates, so equal sizes prove that no two members have the same name.
  EXPECT_EQ(names.size(), kVXIconsCount);
  EXPECT_EQ(VXIconsExtension::toString(VXIcons::add), "VXIcons.add");
  // export is a C++ keyword, so the enumerator carries an underscore that its text must not show.
  EXPECT_EQ(VXIconsExtension::toString(VXIcons::export_), "VXIcons.export");
}

// A drawing's name need not match its member: settings shows "wrench", while application shows
// "settings".
TEST(VXIconTablesTest, SharedDrawingsAndFontGlyphs) {
  struct Case {
    VXIcons icon;
    const char* drawing;
  } cases[] = {{VXIcons::clear, "x"},
               {VXIcons::close, "x"},
               {VXIcons::settings, "wrench"},
               {VXIcons::tool, "wrench"},
               {VXIcons::userSettings, "wrench"},
               {VXIcons::packageServer, "globe"},
               {VXIcons::application, "settings"},
               {VXIcons::bugReport, "bug"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(VXIconsExtension::toString(c.icon));
    // ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(VXIconTables::drawing(c.icon), nullptr);
    EXPECT_EQ(VXIconTables::drawing(c.icon)->name, c.drawing);
  }
  // Compares addresses, not texts: both members must lead to the same object.
  EXPECT_EQ(VXIconTables::drawing(VXIcons::clear), VXIconTables::drawing(VXIcons::close))
      << "one value serves both members";

  ASSERT_NE(VXIconTables::drawing(VXIcons::gear), nullptr) << "EvilIcons is not packaged: drawn";
  EXPECT_EQ(VXIconTables::drawing(VXIcons::gear)->name, "gear");
  EXPECT_EQ(VXIconTables::drawing(VXIcons::dropDown), nullptr) << "a Material glyph";
  // A member that is drawn still keeps its glyph row, with the font family and code point.
  EXPECT_EQ(VXIconTables::glyph(VXIcons::gear).fontFamily, "EvilIcons");
  EXPECT_EQ(VXIconTables::glyph(VXIcons::gear).codePoint, U'\uF118');
  const VXIconGlyph& dropDown = VXIconTables::glyph(VXIcons::dropDown);
  EXPECT_EQ(dropDown.name, "arrow_drop_down");
  EXPECT_EQ(dropDown.pangoFamily(), "Material Icons");
  EXPECT_EQ(VXIconTables::glyph(VXIcons::anchorCenterBottom).codePoint, U'\uF101');
  EXPECT_EQ(VXIconTables::glyph(VXIcons::typeSingleSided).codePoint, U'\uF14D');
}

TEST(VXIconTablesTest, EveryDrawingHasTheFrameAndRenders) {
  std::set<const VXLucideIconsSvg*> seen;
  for (std::size_t i = 0; i < kVXIconsCount; ++i) {
    const VXLucideIconsSvg* d = VXIconTables::drawing(static_cast<VXIcons>(i));
    // Shared drawings are checked once, recognised by their address.
    if (d == nullptr || !seen.insert(d).second) continue;
    SCOPED_TRACE(d->name);
    const std::string& svg = d->svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 24 24\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#000000\""), std::string::npos);
    // The first and the last hit coincide only if there is no second one. withStrokeWidth changes
    // just the first, so another would keep its old width.
    EXPECT_EQ(svg.find("stroke-width"), svg.rfind("stroke-width")) << "once, in the root";
    auto image = VXSvgIcon::render(svg, 24, vx::argb(0xFF000000));
    EXPECT_EQ(image->get_width(), 24);
  }
}

TEST(VXSvgIconTest, StrokeWidthReplacesOnlyTheFramesAttribute) {
  const std::string svg = "<svg stroke-width=\"2\"><path stroke-width=\"2\"/></svg>";
  EXPECT_EQ(VXSvgIcon::withStrokeWidth(svg, 1.6),
            "<svg stroke-width=\"1.6\"><path stroke-width=\"2\"/></svg>");
  EXPECT_EQ(VXSvgIcon::withStrokeWidth(svg, 2), svg);
  EXPECT_EQ(VXSvgIcon::withStrokeWidth(svg, 3),
            "<svg stroke-width=\"3\"><path stroke-width=\"2\"/></svg>");
}

TEST(VXSvgIconTest, RenderTintsEveryCoveredPixelInTheColour) {
  const VXLucideIconsSvg* minus = VXIconTables::drawing(VXIcons::minus);
  auto image = VXSvgIcon::render(minus->svg, 48, vx::argb(0xFFFF0000));
  // Cairo must finish pending drawing before the pixel memory is read directly.
  image->flush();
  const unsigned char* data = image->get_data();
  const int stride = image->get_stride();
  // The minus is a horizontal line through the middle: the centre pixel is fully covered red,
  // a corner is empty. Pixels are premultiplied BGRA.
  const unsigned char* centre = data + 24 * stride + 24 * 4;
  // At 48 pixels one drawing unit is 2 pixels, so a stroke 2 wide around y = 12 covers rows 22 to
  // 25 and row 24 lies fully inside.
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(centre[2], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(data[3], 0);
  // Markup that breaks off must surface as vx::Exception, not as an empty image.
  EXPECT_THROW(VXSvgIcon::render("<svg", 24, vx::argb(0xFF000000)), vx::Exception);
}
