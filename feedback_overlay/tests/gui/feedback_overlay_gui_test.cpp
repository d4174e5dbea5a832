#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>

#include "feedback_overlay/better_feedback.hpp"
#include "kvtest/x_input.hpp"

namespace {

using kvtest::pumpUntil;

constexpr unsigned kAppColour = 0x2E7D32;  // the application's green background
constexpr unsigned kRed = 0xF44336;

std::filesystem::path buildFolder() {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  return bundle != nullptr ? std::filesystem::path(bundle).parent_path() : std::filesystem::current_path();
}

bool near(unsigned a, unsigned b, int tolerance = 24) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

int pngSize(const std::string& png, int& height) {
  struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
  } reader{png};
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
    box->signal_draw().connect(
        [box](const Cairo::RefPtr<Cairo::Context>& cr) {
          cr->set_source_rgb(0x2E / 255.0, 0x7D / 255.0, 0x32 / 255.0);
          cr->rectangle(0, 0, box->get_allocated_width(), box->get_allocated_height());
          cr->fill();
          return false;
        },
        false);
    button = Gtk::manage(new Gtk::Button("Press me"));
    button->set_halign(Gtk::ALIGN_CENTER);
    button->set_valign(Gtk::ALIGN_CENTER);
    button->set_size_request(200, 80);
    button->signal_clicked().connect([this] { ++presses; });
    box->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    add(*box);
  }
};

struct OverlayGui : ::testing::Test {
  static void SetUpTestSuite() {
    static Gtk::Main kit;
    (void)kit;
  }

  Gtk::Window window;
  App* app = Gtk::manage(new App());
  BetterFeedback* root = Gtk::manage(new BetterFeedback(*app));
  std::vector<UserFeedback> received;

  void SetUp() override {
    window.set_default_size(1280, 720);
    window.move(0, 0);
    window.add(*root);
    window.show_all();
    ASSERT_TRUE(pumpUntil([&] { return window.get_mapped() && root->get_allocated_width() == 1280; }));
    kvtest::settle();
  }

  FeedbackWidget& overlay() { return root->feedbackWidget(); }

  void show() {
    root->controller().show([this](const UserFeedback& f) {
      received.push_back(f);
      return vx::Future<bool>::value(true);
    });
    ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 1; }));
    kvtest::settle();
  }

  // A point of the unscaled application, where the picture shows it on the screen.
  kvtest::ScreenPoint inPicture(double x, double y) {
    double wx = 0, wy = 0;
    overlay().screenshot().fromChild(x, y, wx, wy);
    return kvtest::onScreen(overlay().screenshot(), wx, wy);
  }
  unsigned screenPixelAt(double appX, double appY) {
    double wx = 0, wy = 0;
    overlay().screenshot().fromChild(appX, appY, wx, wy);
    return kvtest::pixelOf(kvtest::captureWindow(window), static_cast<int>(wx), static_cast<int>(wy));
  }
};

TEST_F(OverlayGui, HiddenTheApplicationWorksAsWithoutTheOverlay) {
  EXPECT_EQ(overlay().animationProgress(), 0);
  EXPECT_EQ(overlay().controls(), nullptr);
  EXPECT_TRUE(near(kvtest::pixelOf(kvtest::captureWindow(window), 5, 5), kAppColour));
  EXPECT_TRUE(near(kvtest::pixelOf(kvtest::captureWindow(window), 1275, 715), kAppColour));
  kvtest::click(kvtest::centreOf(*app->button));
  EXPECT_TRUE(pumpUntil([&] { return app->presses == 1; }));
}

TEST_F(OverlayGui, DrawUndoNavigateAndSubmit) {
  show();
  const FeedbackOverlayFrame frame = overlay().frame();
  const double cw = frame.layout.controls.width;
  EXPECT_LT(cw, 320);
  EXPECT_EQ(frame.layout.screenshot, (FeedbackRect{(1280 - 960 - cw) / 2, 0, 960, 540}));
  EXPECT_EQ(frame.layout.sheet, (FeedbackRect{0, 540, 1280, 180}));
  ASSERT_NE(overlay().controls(), nullptr);
  // The active mode's button is the disabled one.
  EXPECT_TRUE(overlay().controls()->navigateButton().is_sensitive());
  EXPECT_FALSE(overlay().controls()->drawButton().is_sensitive());
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_draw.png").string(), "png");

  // A stroke across the application's upper left part, in the pen's red.
  kvtest::drag(inPicture(200, 150), inPicture(500, 150));
  ASSERT_TRUE(pumpUntil([&] {
    const auto& h = overlay().state().painter().history();
    return h.strokes().size() == 1 && !h.inStroke();
  }));
  kvtest::settle();
  EXPECT_TRUE(near(screenPixelAt(350, 150), kRed)) << std::hex << screenPixelAt(350, 150);
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_stroke.png").string(), "png");

  kvtest::click(kvtest::centreOf(overlay().controls()->undoButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().empty(); }));
  kvtest::settle();
  EXPECT_TRUE(near(screenPixelAt(350, 150), kAppColour)) << std::hex << screenPixelAt(350, 150);

  // Navigate: the application inside the picture takes the pointer.
  kvtest::click(kvtest::centreOf(overlay().controls()->navigateButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().mode() == FeedbackMode::navigate; }));
  kvtest::settle();  // the drawing surface leaves at the next layout
  EXPECT_FALSE(overlay().controls()->undoButton().is_sensitive());
  kvtest::click(inPicture(640, 360));
  EXPECT_TRUE(pumpUntil([&] { return app->presses == 1; }));
  kvtest::click(kvtest::centreOf(overlay().controls()->drawButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().mode() == FeedbackMode::draw; }));
  kvtest::settle();

  // A green stroke, a note, the sheet dragged up and let go near the top.
  kvtest::click(kvtest::centreOf(*overlay().controls()->colorButtons()[1]));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().drawColor() == 0xFF4CAF50; }));
  kvtest::drag(inPicture(200, 300), inPicture(600, 300));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  ASSERT_NE(overlay().description(), nullptr);
  kvtest::click(kvtest::centreOf(overlay().description()->field()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().description()->field().has_focus(); }));
  kvtest::xdotool("type --delay 20 'The total is wrong'");
  ASSERT_TRUE(pumpUntil([&] { return overlay().description()->text() == "The total is wrong"; }));

  kvtest::drag(kvtest::centreOf(overlay().description()->prompt()), {kvtest::centreOf(overlay().description()->prompt()).x, 60});
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().sheetProgress() == 1; }));
  kvtest::settle(std::chrono::milliseconds(300));
  kvtest::captureWindow(window)->save((buildFolder() / "feedback_overlay_sheet_raised.png").string(), "png");
  // Back collapses the raised sheet first; the note stays.
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().sheetProgress() == 0; }));
  EXPECT_EQ(overlay().description()->text(), "The total is wrong");

  kvtest::click(kvtest::centreOf(overlay().description()->submitButton()));
  ASSERT_TRUE(pumpUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0].text, "The total is wrong");
  int height = 0;
  EXPECT_EQ(pngSize(received[0].screenshot, height), 3840);
  EXPECT_EQ(height, 2160);
  ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));
  EXPECT_TRUE(overlay().state().painter().history().strokes().empty());
}

TEST_F(OverlayGui, BackKeyUndoesThenHidesAndCloseKeepsStrokes) {
  show();
  kvtest::drag(inPicture(100, 100), inPicture(300, 100));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().empty(); }));
  EXPECT_TRUE(root->controller().visible());
  kvtest::xdotool("key Escape");
  ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));

  show();
  kvtest::drag(inPicture(100, 100), inPicture(300, 100));
  ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
  kvtest::click(kvtest::centreOf(overlay().controls()->closeButton()));
  ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));
  EXPECT_EQ(overlay().state().painter().history().strokes().size(), 1u);
}

}  // namespace
