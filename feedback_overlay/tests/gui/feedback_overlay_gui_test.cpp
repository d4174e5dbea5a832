/*
 * Drives the overlay in a real GTK window with pointer and key input and checks both widget state
 * and captured pixels. OverlayGui wraps the small App in a BetterFeedback root; show() opens the
 * overlay and collects submissions in received, while inPicture and screenPixelAt turn application
 * coordinates into places in the scaled picture. Input and animation are handled by the main loop,
 * so the tests act, pump until a condition holds, and settle before they capture. ThemedOverlayGui
 * adds a theme model and a preferences store of its own.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>

#include "feedback_overlay/better_feedback.hpp"
#include "kvtest/capture_probe.hpp"
#include "kvtest/temp_dir.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"

namespace {

using kvtest::pumpUntil;

constexpr unsigned kAppColour = 0x2E7D32;  // the application's green background
constexpr unsigned kRed = 0xF44336;

// Captures go to the parent of KV_BUNDLE_DIR, so /out/bundle gives /out, or to the working
// directory when it is unset. With a trailing slash parent_path would yield /out/bundle itself.
std::filesystem::path buildFolder() {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  return bundle != nullptr ? std::filesystem::path(bundle).parent_path()
                           : std::filesystem::current_path();
}

// Compares the three 8-bit channels separately and ignores higher bits, so one channel that is far
// off is enough to fail. kRed and kAppColour differ by 0xF4 - 0x2E = 198 in red alone, well beyond
// the default 24, and cannot be confused.
bool near(unsigned a, unsigned b, int tolerance = 24) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance) {
      return false;
    }
  }
  return true;
}

// Decodes the PNG from memory just to learn its size; the width is returned and the height goes
// out through the reference.
int pngSize(const std::string& png, int& height) {
  struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
  } reader{png};
  // Cairo takes a plain function pointer, so the lambda must capture nothing and gets its state
  // through closure.
  auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(r->bytes.data() + r->at, length, data);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(read, &reader);
  const int width = cairo_image_surface_get_width(image);
  height = cairo_image_surface_get_height(image);
  cairo_surface_destroy(image);
  return width;
}

// A small application: a coloured page with a button that counts its presses.
struct App : Gtk::EventBox {
  Gtk::Button* button;
  int presses = 0;
  App() {
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    // The false after the lambda connects it ahead of the default draw handler, and returning
    // false lets drawing go on, so the green fill ends up beneath the button.
    box->signal_draw().connect(
        [box](const Cairo::RefPtr<Cairo::Context>& cr) {
          cr->set_source_rgb(0x2E / 255.0, 0x7D / 255.0, 0x32 / 255.0);
          cr->rectangle(0, 0, box->get_allocated_width(), box->get_allocated_height());
          cr->fill();
          return false;
        },
        false);
    button = Gtk::manage(new Gtk::Button("Press me"));
    // Centred in a 1280 x 720 page, the button covers (640, 360), the point the navigate step
    // clicks.
    button->set_halign(Gtk::ALIGN_CENTER);
    button->set_valign(Gtk::ALIGN_CENTER);
    button->set_size_request(200, 80);
    button->signal_clicked().connect([this] { ++presses; });
    box->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    add(*box);
  }
};

struct OverlayGui : ::testing::Test {
  // Both theme records, as the runner gives them; the light one shows until a mode says dark.
  static BetterFeedbackOptions options() {
    BetterFeedbackOptions options;
    options.darkTheme = std::make_shared<FeedbackThemeData>(FeedbackThemeData::dark());
    return options;
  }

  // Runs before a fixture is constructed, which matters because the fixture's members are already
  // widgets. The static is built once and is reused when ThemedOverlayGui inherits this function.
  static void SetUpTestSuite() {
    static Gtk::Main kit;
    (void)kit;
  }

  Gtk::Window window;
  // Must stay declared before root, whose initialiser dereferences app. Both are managed, so their
  // container owns them once they are added.
  App* app = Gtk::manage(new App());
  BetterFeedback* root = Gtk::manage(new BetterFeedback(*app, options()));
  std::vector<UserFeedback> received;

  void SetUp() override {
    window.set_default_size(1280, 720);
    window.move(0, 0);
    window.add(*root);
    window.show_all();
    // The tests' coordinates assume the full width, and show_all returns before the window is
    // mapped and sized, hence the wait for both.
    ASSERT_TRUE(
        pumpUntil([&] { return window.get_mapped() && root->get_allocated_width() == 1280; }));
    kvtest::settle();
  }

  FeedbackWidget& overlay() { return root->feedbackWidget(); }

  void show() {
    root->controller().show([this](const UserFeedback& f) {
      // Answering true reports the feedback as sent, which lets the overlay hide after a
      // submission.
      received.push_back(f);
      return vx::Future<bool>::value(true);
    });
    // A failed assertion here leaves show() only; the calling test still runs on.
    ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 1; }));
    kvtest::settle();
  }

  // A point of the unscaled application, where the picture shows it on the screen.
  kvtest::ScreenPoint inPicture(double x, double y) {
    double wx = 0, wy = 0;
    overlay().screenshot().fromChild(x, y, wx, wy);
    return kvtest::onScreen(overlay().screenshot(), wx, wy);
  }
  // Reads a fresh window capture at the spot where the picture shows the application point. The
  // mapped position is fractional and is cut down to a whole pixel, so probe points should keep
  // clear of edges.
  unsigned screenPixelAt(double appX, double appY) {
    double wx = 0, wy = 0;
    overlay().screenshot().fromChild(appX, appY, wx, wy);
    return kvtest::pixelOf(kvtest::captureWindow(window), static_cast<int>(wx),
                           static_cast<int>(wy));
  }
};

TEST_F(OverlayGui, HiddenTheApplicationWorksAsWithoutTheOverlay) {
  EXPECT_EQ(overlay().animationProgress(), 0);
  // controls() is null while the overlay is hidden, so the other tests call show() before they
  // dereference it.
  EXPECT_EQ(overlay().controls(), nullptr);
  // Opposite corners both show the page colour, so the application fills the window unscaled and
  // unclipped.
  EXPECT_TRUE(near(kvtest::pixelOf(kvtest::captureWindow(window), 5, 5), kAppColour));
  EXPECT_TRUE(near(kvtest::pixelOf(kvtest::captureWindow(window), 1275, 715), kAppColour));
  kvtest::click(kvtest::centreOf(*app->button));
  EXPECT_TRUE(pumpUntil([&] { return app->presses == 1; }));
}

// One session from start to finish: draw, undo, use the application, draw again, write a note,
// raise and lower the sheet, submit. Each step relies on the state the one before it left behind.
TEST_F(OverlayGui, DrawUndoNavigateAndSubmit) {
  show();
  const FeedbackOverlayFrame frame = overlay().frame();
  // The column's width is taken from the layout, not assumed. The picture leaves 1280 - 960 = 320
  // for it and the margins; a column 60 wide, for example, would put the picture at x = (320 - 60)
  // / 2 = 130.
  const double cw = frame.layout.controls.width;
  EXPECT_LT(cw, 320);
  EXPECT_EQ(frame.layout.screenshot, (FeedbackRect{(1280 - 960 - cw) / 2, 0, 960, 540}));
  // The collapsed sheet takes a quarter of the height, 720 / 4 = 180, right below the 540 high
  // picture.
  EXPECT_EQ(frame.layout.sheet, (FeedbackRect{0, 540, 1280, 180}));
  ASSERT_NE(overlay().controls(), nullptr);
  // The active mode's button is the disabled one.
  EXPECT_TRUE(overlay().controls()->navigateButton().is_sensitive());
  EXPECT_FALSE(overlay().controls()->drawButton().is_sensitive());
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_draw.png").string(),
                                      "png");

  // A stroke across the application's upper left part, in the pen's red.
  kvtest::drag(inPicture(200, 150), inPicture(500, 150));
  // The stroke must be both listed and finished, because the release is handled after the moves
  // and the capture should show the final line.
  ASSERT_TRUE(pumpUntil([&] {
    const auto& h = overlay().state().painter().history();
    return h.strokes().size() == 1 && !h.inStroke();
  }));
  kvtest::settle();
  // (350, 150) is the middle of the stroke from x 200 to 500; the same point is read again after
  // the undo and must be page colour.
  EXPECT_TRUE(near(screenPixelAt(350, 150), kRed)) << std::hex << screenPixelAt(350, 150);
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_stroke.png").string(),
                                      "png");

  kvtest::click(kvtest::centreOf(overlay().controls()->undoButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().empty(); }));
  kvtest::settle();
  EXPECT_TRUE(near(screenPixelAt(350, 150), kAppColour)) << std::hex << screenPixelAt(350, 150);

  // Navigate: the application inside the picture takes the pointer.
  kvtest::click(kvtest::centreOf(overlay().controls()->navigateButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().mode() == FeedbackMode::navigate; }));
  kvtest::settle();  // the drawing surface leaves at the next layout
  // Undo belongs to drawing and is disabled while navigating.
  EXPECT_FALSE(overlay().controls()->undoButton().is_sensitive());
  // The click is aimed at the button as it appears in the scaled picture, so a press is counted
  // only if the overlay maps the pointer back to application coordinates.
  kvtest::click(inPicture(640, 360));
  EXPECT_TRUE(pumpUntil([&] { return app->presses == 1; }));
  kvtest::click(kvtest::centreOf(overlay().controls()->drawButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().mode() == FeedbackMode::draw; }));
  kvtest::settle();

  // A green stroke, a note, the sheet dragged up and let go near the top.
  kvtest::click(kvtest::centreOf(*overlay().controls()->colorButtons()[1]));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().drawColor() == 0xFF4CAF50; }));
  kvtest::drag(inPicture(200, 300), inPicture(600, 300));
  // The count is 1 and not 2 because the red stroke was undone earlier.
  ASSERT_TRUE(
      pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  ASSERT_NE(overlay().description(), nullptr);
  kvtest::click(kvtest::centreOf(overlay().description()->field()));
  // Typing before the field has focus would send the keys elsewhere, so focus is awaited first.
  ASSERT_TRUE(pumpUntil([&] { return overlay().description()->field().has_focus(); }));
  kvtest::xdotool("type --delay 20 'The total is wrong'");
  ASSERT_TRUE(pumpUntil([&] { return overlay().description()->text() == "The total is wrong"; }));

  // The prompt serves as the handle: it is pulled straight up, keeping its x, to y = 60, and the
  // sheet then snaps to its full size.
  kvtest::drag(kvtest::centreOf(overlay().description()->prompt()),
               {kvtest::centreOf(overlay().description()->prompt()).x, 60});
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().sheetProgress() == 1; }));
  kvtest::settle(std::chrono::milliseconds(300));
  kvtest::captureWindow(window)->save(
      (buildFolder() / "feedback_overlay_sheet_raised.png").string(), "png");
  // Back collapses the raised sheet first; the note stays.
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().sheetProgress() == 0; }));
  // Escape has only lowered the sheet, so the typed text must survive for the submission below.
  EXPECT_EQ(overlay().description()->text(), "The total is wrong");

  kvtest::click(kvtest::centreOf(overlay().description()->submitButton()));
  ASSERT_TRUE(pumpUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0].text, "The total is wrong");
  int height = 0;
  // The screenshot is the whole application at three times its size, 1280 * 3 by 720 * 3, not the
  // 960 x 540 picture seen on screen.
  EXPECT_EQ(pngSize(received[0].screenshot, height), 3840);
  EXPECT_EQ(height, 2160);
  // Hiding is complete only when the animation is back at 0 and the controls are gone as well, so
  // both are awaited.
  ASSERT_TRUE(pumpUntil(
      [&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));
  // A successful submission empties the drawing, unlike the close button.
  EXPECT_TRUE(overlay().state().painter().history().strokes().empty());
}

// Escape takes back a stroke while one is left and hides the overlay once none is. The close
// button hides it without touching the drawing, so the stroke of the second round is still there
// at the end.
TEST_F(OverlayGui, BackKeyUndoesThenHidesAndCloseKeepsStrokes) {
  show();
  kvtest::drag(inPicture(100, 100), inPicture(300, 100));
  ASSERT_TRUE(
      pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().empty(); }));
  EXPECT_TRUE(root->controller().visible());
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil(
      [&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));

  // The first round ended with an empty history, so the count of 1 below belongs to this round's
  // stroke.
  show();
  kvtest::drag(inPicture(100, 100), inPicture(300, 100));
  ASSERT_TRUE(
      pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  kvtest::click(kvtest::centreOf(overlay().controls()->closeButton()));
  ASSERT_TRUE(pumpUntil(
      [&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));
  EXPECT_EQ(overlay().state().painter().history().strokes().size(), 1u);
}

// The application's theme mode as the runner hands it to the overlay; the preference it writes
// goes to a folder of the test's own.
struct ThemedOverlayGui : OverlayGui {
  kvtest::TempDir dir{"overlay-theme"};
  std::shared_ptr<VXDarkModeModel> mode = std::make_shared<VXDarkModeModel>(ThemeMode::light);

  void SetUp() override {
    // The store is in place before a toggle can write the theme preference, so the write goes to
    // the test's folder. The base SetUp comes last and shows a window that already follows the
    // model.
    VXPreferences::registerStore(
        std::make_shared<VXJsonPreferencesStore>(dir / "preferences.json"));
    root->followDarkMode(mode);
    OverlayGui::SetUp();
  }
  // Runs before dir is destroyed, so later tests do not keep a store that points into this test's
  // folder.
  void TearDown() override { VXPreferences::registerDefaultStore(); }

  // The model can only toggle, so the current mode is compared first and asking for the theme
  // already shown changes nothing. Moving the pointer to the corner keeps hover tints out of the
  // next capture.
  void setDark(bool dark) {
    if ((mode->mode() == ThemeMode::dark) != dark) mode->toggleMode();
    kvtest::xdotool("mousemove 1 1");
    kvtest::settle(std::chrono::milliseconds(300));
  }
  Glib::RefPtr<Gdk::Pixbuf> capture() {
    kvtest::settle();
    return kvtest::captureWindow(window);
  }
};

// Switching the theme while the overlay shows recolours its controls and its sheet at once: the
// icons, the mode labels and the prompt stay readable on the card of the new theme.
TEST_F(ThemedOverlayGui, ALiveThemeSwitchRecoloursTheControlsAndTheSheet) {
  show();
  // Dark comes twice so that both directions of the switch are covered. The second dark pass
  // overwrites the picture saved by the first.
  for (bool dark : {true, false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    setDark(dark);
    auto shot = capture();
    shot->save((buildFolder() / (dark ? "feedback_overlay_dark.png" : "feedback_overlay_light.png"))
                   .string(),
               "png");
    ControlsColumn& controls = *overlay().controls();
    for (Gtk::Widget* control : std::vector<Gtk::Widget*>{
             &controls.closeButton(), &controls.navigateButton(), &controls.undoButton()}) {
      const auto ink = kvtest::inkOf(shot, *control);
      EXPECT_GE(ink.contrast(), 3.0)
          << control->get_name() << std::hex << " " << ink.ink << " on " << ink.background;
      // One comparison serves both themes: the background must be below 0.2 in dark and not below
      // it in light, so a control left on the old theme's card fails.
      EXPECT_EQ(kvtest::luminance(ink.background) < 0.2, dark)
          << control->get_name() << std::hex << " " << ink.background;
    }
    const auto prompt = kvtest::inkOf(shot, overlay().description()->prompt());
    // The prompt is text to be read and has to meet a higher contrast than the buttons above.
    EXPECT_GE(prompt.contrast(), 4.5) << std::hex << prompt.ink << " on " << prompt.background;
    EXPECT_EQ(kvtest::luminance(prompt.background) < 0.2, dark) << std::hex << prompt.background;
  }
}

// Under the pointer undo and submit take a faint tint of their own foreground; the card stays
// and the icon and the label stand out from it about as well as before.
TEST_F(ThemedOverlayGui, HoveredControlsKeepTheirCard) {
  show();
  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    setDark(dark);
    for (Gtk::Widget* button : std::vector<Gtk::Widget*>{
             &overlay().controls()->undoButton(), &overlay().description()->submitButton()}) {
      // Measured while the pointer is parked in the corner, so this is the button's resting look.
      const auto before = kvtest::inkOf(capture(), *button);
      const auto at = kvtest::centreOf(*button);
      kvtest::xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
      kvtest::settle(std::chrono::milliseconds(300));
      auto shot = capture();
      const auto hovered = kvtest::inkOf(shot, *button);
      // Limits how far the background may shift; a ratio of 1 would mean no change at all.
      EXPECT_LT(kvtest::contrastRatio(hovered.background, before.background), 1.4)
          << button->get_name() << std::hex << " " << hovered.background << " was "
          << before.background;
      // The limit is relative to the resting look: a contrast of 10 before may fall to 7 under the
      // pointer, but no further.
      EXPECT_GE(hovered.contrast(), 0.7 * before.contrast())
          << button->get_name() << std::hex << " " << hovered.ink << " on " << hovered.background;
      if (dark && button == &overlay().controls()->undoButton()) {
        shot->save((buildFolder() / "feedback_overlay_hover_dark.png").string(), "png");
      }
      // Takes the pointer off again so that the tint has gone before the next button is measured.
      kvtest::xdotool("mousemove 1 1");
      kvtest::settle();
    }
  }
}

// In a low window the controls do not fit beside the picture: they continue in a second column,
// every control on the card and on the screen.
TEST_F(OverlayGui, TheControlsWrapIntoAFurtherColumnInALowWindow) {
  // Resized before show(), so the overlay opens straight into the low window.
  window.resize(1280, 400);
  ASSERT_TRUE(pumpUntil([&] { return root->get_allocated_height() == 400; }));
  show();
  ControlsColumn& controls = *overlay().controls();
  EXPECT_EQ(controls.columnCount(), 2);
  const FeedbackOverlayFrame frame = overlay().frame();
  const FeedbackRect card = frame.layout.controls;
  EXPECT_LE(card.y + card.height, frame.layout.screenshot.height + 1);
  std::vector<Gtk::Widget*> all{&controls.closeButton(), &controls.navigateButton(),
                                &controls.drawButton(), &controls.undoButton(),
                                &controls.clearButton()};
  for (auto* colour : controls.colorButtons()) all.push_back(colour);
  for (Gtk::Widget* control : all) {
    int x = 0, y = 0;
    // Moves the control's origin into the overlay's coordinates, the system the card rectangle is
    // compared in.
    control->translate_coordinates(overlay(), 0, 0, x, y);
    // The layout works in fractions while GTK allocates whole pixels, so each edge is given one
    // pixel of leeway.
    EXPECT_GE(y, card.y - 1) << control->get_name();
    EXPECT_LE(y + control->get_allocated_height(), card.y + card.height + 1) << control->get_name();
    EXPECT_GE(x, card.x - 1) << control->get_name();
    EXPECT_LE(x + control->get_allocated_width(), card.x + card.width + 1) << control->get_name();
  }
  // Only the x positions matter here; y is just a place for the second result.
  int closeX = 0, lastX = 0, y = 0;
  controls.closeButton().translate_coordinates(overlay(), 0, 0, closeX, y);
  controls.colorButtons().back()->translate_coordinates(overlay(), 0, 0, lastX, y);
  EXPECT_GT(lastX, closeX) << "the last colour sits in the second column";
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_low_window.png").string(),
                                      "png");

  // Tall again: one column.
  window.resize(1280, 720);
  // The reference taken before the resize is used again, so this relies on the same ControlsColumn
  // being rearranged and not replaced.
  ASSERT_TRUE(pumpUntil(
      [&] { return root->get_allocated_height() == 720 && controls.columnCount() == 1; }));
}

// Let go half-way, the sheet travels to its snapped size over several frames instead of jumping.
TEST_F(OverlayGui, TheSheetMovesToItsSnappedSizeOverSeveralFrames) {
  show();
  const auto from = kvtest::centreOf(overlay().description()->prompt());
  // One command chain presses and then moves up in 8 steps of 40 px, leaving the button down. If
  // the sheet follows the pointer exactly, 320 of 720 px add 0.44 to the collapsed 0.25, giving
  // about 0.69, past the midpoint of 0.625.
  std::string press =
      "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) + " mousedown 1";
  for (int i = 1; i <= 8; ++i) {
    press += " mousemove " + std::to_string(from.x) + " " + std::to_string(from.y - 40 * i) +
             " sleep 0.02";
  }
  kvtest::xdotool(press);
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().sheetProgress() > 0.3; }));
  kvtest::settle();
  // Read while the button is still held, so the snap has not begun and this is its true starting
  // value.
  const double released = overlay().state().sheetExtent();
  kvtest::xdotool("mouseup 1");
  // Released past half-way: it snaps to full size (1); near the bottom it would go back to 0.25.
  std::vector<double> seen;
  // Notes each new extent as the loop runs. Either resting size ends the wait, so a snap in the
  // wrong direction does not have to run into the timeout.
  ASSERT_TRUE(pumpUntil(
      [&] {
        const double e = overlay().state().sheetExtent();
        if (seen.empty() || seen.back() != e) seen.push_back(e);
        return e == 1.0 || e == 0.25;
      },
      std::chrono::seconds(5)));
  int between = 0;
  // Counts only values strictly between start and end of the travel. A sheet that jumped would
  // show just the released extent and the final one, giving 0.
  for (double e : seen) between += e != released && e != seen.back();
  EXPECT_GE(between, 3) << "extents seen: " << testing::PrintToString(seen);
}

}  // namespace
