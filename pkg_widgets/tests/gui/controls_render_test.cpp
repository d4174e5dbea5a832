/*
 * Renders widgets into offscreen windows and checks the pixels as well as the widgets' own state.
 * The fixture starts GTK, loads the light theme sheet and puts the same theme in the context
 * handed to the widgets. Each test builds its widgets, lets the main loop settle and takes an
 * image, then maps widget positions to window coordinates to pick the pixels to compare. An image
 * is a snapshot, so a test that changes the theme or the scroll position must settle and take a
 * new one before it looks again.
 */
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "kvtest/x_input.hpp"
#include "pkg_icons/vx_icon.hpp"
#include "pkg_themes/argb.hpp"
#include "pkg_themes/theme_data.hpp"
#include "pkg_themes/vx_theme_model.hpp"
#include "pkg_themes/vx_theme_sheet.hpp"
#include "pkg_widgets/vx_border_container.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "pkg_widgets/vx_icon_button.hpp"
#include "pkg_widgets/vx_label.hpp"
#include "pkg_widgets/vx_scroll_container.hpp"
#include "pkg_widgets/vx_tooltip.hpp"

namespace {

using kvtest::settle;

struct Rgb {
  int r, g, b;
};

Rgb pixel(const Glib::RefPtr<Gdk::Pixbuf>& p, int x, int y) {
  // Rows may be padded, so the row step is the rowstride and not width times channels. An alpha
  // channel is skipped over but not returned.
  const guint8* px = p->get_pixels() + y * p->get_rowstride() + x * p->get_n_channels();
  return {px[0], px[1], px[2]};
}

// The pixel at the centre of a widget inside the window's image.
Rgb centreOf(const Glib::RefPtr<Gdk::Pixbuf>& image, Gtk::Widget& widget, Gtk::Widget& root) {
  int x = 0, y = 0;
  widget.translate_coordinates(root, widget.get_allocated_width() / 2,
                               widget.get_allocated_height() / 2, x, y);
  return pixel(image, x, y);
}

// The tolerance applies to each channel by itself and absorbs rounding in blending; callers widen
// it for translucent or antialiased pixels.
bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string show(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// One toolkit for the whole program: gtkmm cannot be set up a second time.
void initGtk() {
  // The toolkit object is created on the first call and never deleted, so it outlives every test
  // in the program.
  static Gtk::Main* kit = new Gtk::Main();
  (void)kit;
}

class ControlsRenderTest : public ::testing::Test {
 protected:
  // The comma expression starts GTK before the sheet is constructed. Moving the call into the
  // constructor body would be too late, because members are initialised first.
  ControlsRenderTest() : sheet_((initGtk(), std::make_unique<vx::VXThemeSheet>())) {
    vx::VXThemeModel model;
    light_ = std::make_shared<vx::ThemeData>(model.light());
    dark_ = std::make_shared<vx::ThemeData>(model.dark());
    sheet_->load(*light_);
    context_ = VXContext().provide(light_);
  }

  // The caller owns the window and must keep it alive while it uses the content. Settling comes
  // before the snapshot because layout and drawing happen in the main loop.
  Glib::RefPtr<Gdk::Pixbuf> render(Gtk::OffscreenWindow& window, Gtk::Widget& content) {
    window.get_style_context()->add_class("vx-root");
    window.add(content);
    window.show_all();
    settle();
    return window.get_pixbuf();
  }

  // Shared by the tests through the fixture: the sheet styles by CSS, while the context carries
  // the theme object to the widgets.
  std::unique_ptr<vx::VXThemeSheet> sheet_;
  std::shared_ptr<vx::ThemeData> light_, dark_;
  VXContext context_;
};

TEST_F(ControlsRenderTest, FilledButtonsIconsAndLabels) {
  Gtk::OffscreenWindow window;
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  column->set_border_width(8);
  int presses = 0;
  auto* start = Gtk::manage(
      new VXFilledButton(context_, {.action = [&] { ++presses; },
                                    .icon = VXIcons::play,
                                    .label = [] { return std::string("start"); },
                                    .tooltip = [] { return std::string("Start the run"); }}));
  auto* disabled =
      Gtk::manage(new VXFilledButton(context_, {.action = [&] { ++presses; },
                                                .icon = std::nullopt,
                                                .label = [] { return std::string("off"); },
                                                .tooltip = [] { return std::string("off"); },
                                                .disabled = true}));
  // Neither label nor action is given, which makes this the icon-only case checked further down.
  auto* red = Gtk::manage(
      new VXFilledButton(context_, {.icon = VXIcons::folder, .color = vx::argb(0xFFED2E1C)}));
  auto* icon = Gtk::manage(
      new VXIcon(context_, VXIcons::minus, {.color = vx::argb(0xFF00A000), .size = 48}));
  auto* iconButton = Gtk::manage(new VXIconButton(context_, {.icon = VXIcons::bugReport}));
  // Six hex digits are shown as a colour swatch; the next label has five and must stay plain text.
  auto* swatch = Gtk::manage(new VXLabel(context_, [] { return std::string("#00FF00"); }));
  auto* text = Gtk::manage(new VXLabel(context_, [] { return std::string("#00FF0"); }));
  auto* json = Gtk::manage(new VXLabel(context_, [] { return std::string(R"({"a":1})"); }));
  auto* framed = Gtk::manage(
      new VXBorderContainer(context_, "Folder", *Gtk::manage(new Gtk::Label("/srv/campaign"))));
  // Start alignment keeps each widget at its natural width. Stretched across the column, the icon
  // would not be 48 wide.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{start, disabled, red, icon, iconButton,
                                                            swatch, text, json, framed}) {
    w->set_halign(Gtk::ALIGN_START);
    column->pack_start(*w, Gtk::PACK_SHRINK);
  }
  auto image = render(window, *column);
  // The picture is saved before the checks, so it is there to look at even when one of them fails.
  const auto path = std::filesystem::current_path() / "pkg_widgets_controls.png";
  image->save(path.string(), "png");

  // The theme's extension gives the minimum size 50 by 50; the fill is the primary colour with
  // white on it.
  EXPECT_GE(start->button().get_allocated_height(), 50);
  EXPECT_TRUE(start->showsIcon());
  EXPECT_TRUE(start->showsTooltip());
  EXPECT_EQ(start->row().get_halign(), Gtk::ALIGN_START);
  int x = 0, y = 0;
  // A point 4 by 4 inside the corner is meant to hit the plain fill, away from the edge and the
  // content.
  start->button().translate_coordinates(window, 4, 4, x, y);
  EXPECT_TRUE(near(pixel(image, x, y), {0x00, 0x5C, 0xB2})) << show(pixel(image, x, y));

  // Disabled: the fill stays and shows at half opacity over the white ground; no tooltip since
  // its text equals the label's.
  EXPECT_FALSE(disabled->showsTooltip());
  disabled->button().translate_coordinates(window, 4, 4, x, y);
  // Each channel is the mean of the fill and 255: (0 + 255) / 2 gives 0x80, (92 + 255) / 2 gives
  // 0xAE and (178 + 255) / 2 gives 0xD9.
  EXPECT_TRUE(near(pixel(image, x, y), {0x80, 0xAE, 0xD9}, 6)) << show(pixel(image, x, y));
  // Both actions raise the same counter, so a total of one shows that only the enabled button ran
  // its action.
  disabled->button().clicked();
  start->button().clicked();
  EXPECT_EQ(presses, 1) << "a disabled button takes no press";
  EXPECT_FALSE(disabled->button().is_sensitive());

  red->button().translate_coordinates(window, 4, 4, x, y);
  EXPECT_TRUE(near(pixel(image, x, y), {0xED, 0x2E, 0x1C})) << show(pixel(image, x, y));
  EXPECT_EQ(red->row().get_halign(), Gtk::ALIGN_CENTER) << "an icon alone is centred";

  // The minus sign's bar runs through the icon's centre, so that pixel has the icon colour.
  EXPECT_TRUE(near(centreOf(image, *icon, window), {0x00, 0xA0, 0x00}))
      << show(centreOf(image, *icon, window));
  EXPECT_EQ(icon->get_allocated_width(), 48);

  EXPECT_EQ(swatch->shows(), VXLabel::Shows::swatch);
  EXPECT_EQ(text->shows(), VXLabel::Shows::text);
  EXPECT_EQ(text->shownText(), "#00FF0");
  EXPECT_EQ(json->shows(), VXLabel::Shows::json);
  // The swatch: 18 by 18, 3 from the start, a 2-wide black border around green.
  int sx = 0, sy = 0;
  swatch->translate_coordinates(window, 0, 0, sx, sy);
  // Offset 3 + 9 = 12 is the middle of the swatch, and offset 3 is the first column of its border.
  EXPECT_TRUE(near(pixel(image, sx + 3 + 9, sy + swatch->get_allocated_height() / 2), {0, 255, 0}));
  EXPECT_TRUE(
      near(pixel(image, sx + 3 + 0, sy + swatch->get_allocated_height() / 2), {0, 0, 0}, 40));
}

TEST_F(ControlsRenderTest, NestedDisabledDimsOnceAndTooltipNeedsText) {
  Gtk::OffscreenWindow window;
  auto* fill = Gtk::manage(new Gtk::Box());
  fill->set_size_request(40, 40);
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data("box { background-color: #000000; }");
  // The provider is added to this one box's style context, so the other boxes keep their
  // background. Its priority is two above application level to win over rules at that level.
  fill->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  auto* inner = Gtk::manage(new VXDisabled(true, *fill));
  auto* outer = Gtk::manage(new VXDisabled(true, *inner));
  auto* enabledInside = Gtk::manage(
      new VXDisabled(false, *Gtk::manage(new VXDisabled(true, *Gtk::manage(new Gtk::Label("x"))))));
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  column->pack_start(*outer, Gtk::PACK_SHRINK);
  column->pack_start(*enabledInside, Gtk::PACK_SHRINK);
  auto image = render(window, *column);

  // Only the outermost disabled wrapper dims. If both did, black would keep a quarter of its
  // strength and the centre would be about 191 instead of 128.
  EXPECT_TRUE(outer->dims());
  EXPECT_FALSE(inner->dims());
  EXPECT_FALSE(fill->is_sensitive());
  // Black at 0.5 over white, not at 0.25.
  EXPECT_TRUE(near(centreOf(image, *fill, window), {0x80, 0x80, 0x80}, 4))
      << show(centreOf(image, *fill, window));

  auto* empty = Gtk::manage(
      new VXTooltip([] { return std::string(); }, *Gtk::manage(new Gtk::Label("plain"))));
  EXPECT_FALSE(empty->showsTooltip());
  EXPECT_FALSE(empty->get_has_tooltip());
  EXPECT_FALSE(empty->get_visible_window()) << "no window of its own, so no help cursor";
  auto* full = Gtk::manage(
      new VXTooltip([] { return std::string("Clear"); }, *Gtk::manage(new Gtk::Label("x"))));
  EXPECT_EQ(full->get_tooltip_text(), "Clear");
  // These two were never put in a container, so no parent will free them.
  delete empty;
  delete full;
}

TEST_F(ControlsRenderTest, DarkSheetRecoloursWithoutRebuilding) {
  Gtk::OffscreenWindow window;
  auto* button =
      Gtk::manage(new VXFilledButton(context_, {.label = [] { return std::string("go"); }}));
  auto image = render(window, *button);
  int x = 0, y = 0;
  button->button().translate_coordinates(window, 4, 4, x, y);
  EXPECT_TRUE(near(pixel(image, x, y), {0x00, 0x5C, 0xB2})) << show(pixel(image, x, y));
  // The button is not rebuilt or told of the change; reloading the sheet alone has to recolour it.
  sheet_->load(*dark_);
  window.queue_draw();
  settle();
  image = window.get_pixbuf();
  image->save((std::filesystem::current_path() / "pkg_widgets_dark_button.png").string(), "png");
  // The coordinates from the light picture are reused, which relies on the button keeping its
  // place under the dark sheet.
  EXPECT_TRUE(near(pixel(image, x, y), {0x4A, 0x4A, 0x4A})) << show(pixel(image, x, y));
}

// The log's "to top" prompt is an icon button like the kit's others in both theme modes: its
// chevron in the theme's icon colour on a disc of the page's colour, never a bare light button.
TEST_F(ControlsRenderTest, ScrollToTopPromptIsAThemedIconButtonInBothModes) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const vx::ThemeData& theme = dark ? *dark_ : *light_;
    // Sheet and context must carry the same mode, since the expected colours below are read from
    // that theme.
    sheet_->load(theme);
    Gtk::OffscreenWindow window;
    window.set_size_request(320, 240);
    auto* lines = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    // The 200 lines make the content tall enough to scroll to 1600 in a window of 240.
    for (int i = 0; i < 200; ++i) lines->pack_start(*Gtk::manage(new Gtk::Label("a log line")));
    auto* container =
        Gtk::manage(new VXScrollContainer(VXContext().provide(dark ? dark_ : light_), *lines));
    render(window, *container);
    // Far down, then back up by more than the prompt's threshold: the prompt shows.
    auto adjustment = container->verticalController();
    // The last move goes up by 300, from 1600 to 1300. Settling after each value lets the
    // container see separate scroll movements.
    for (double at : {0.0, 800.0, 1600.0, 1300.0}) {
      adjustment->set_value(at);
      settle(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(container->promptShown());
    VXIconButton& toTop = container->toTopButton();
    // The prompt may be wanted before it is on screen, so the test waits until the button is
    // mapped before measuring it.
    ASSERT_TRUE(kvtest::pumpUntil([&] { return toTop.get_mapped(); }, std::chrono::seconds(10)));
    settle();
    auto image = window.get_pixbuf();
    image->save((std::filesystem::current_path() /
                 (std::string("pkg_widgets_scroll_to_top_") + (dark ? "dark" : "light") + ".png"))
                    .string(),
                "png");
    int x0 = 0, y0 = 0;
    toTop.translate_coordinates(window, 0, 0, x0, y0);
    const vx::UiColor page = theme.scaffoldBackgroundColor;
    const vx::UiColor ink = theme.iconTheme.color.value_or(vx::UiColor{1, 0, 0, 0});
    // Rounds a channel from 0..1 to the nearest byte: 0.5 becomes 128.
    auto byte = [](double v) { return static_cast<int>(v * 255 + 0.5); };
    const Rgb pageRgb{byte(page.red), byte(page.green), byte(page.blue)};
    const Rgb inkRgb{byte(ink.red), byte(ink.green), byte(ink.blue)};
    int onPage = 0, inked = 0;
    for (int y = y0; y < y0 + toTop.get_allocated_height(); ++y) {
      for (int x = x0; x < x0 + toTop.get_allocated_width(); ++x) {
        const Rgb p = pixel(image, x, y);
        // The page colour is a flat area and gets a narrow tolerance; the thin chevron has blended
        // edges and gets a wide one.
        if (near(p, pageRgb, 8)) ++onPage;
        if (near(p, inkRgb, 40)) ++inked;
      }
    }
    // A quarter of the button's box is enough, because the corners outside the disc and the
    // chevron itself need not match.
    EXPECT_GT(onPage, toTop.get_allocated_width() * toTop.get_allocated_height() / 4)
        << "the disc takes the page's colour";
    EXPECT_GT(inked, 12) << "the chevron is drawn in the icon colour";
    // A click scrolls back to the top.
    toTop.button().clicked();
    // Waiting for zero allows the scroll to take several frames.
    ASSERT_TRUE(
        kvtest::pumpUntil([&] { return adjustment->get_value() == 0; }, std::chrono::seconds(10)));
  }
  // The loop ends on the dark sheet, so the light one is put back.
  sheet_->load(*light_);
}

}  // namespace
