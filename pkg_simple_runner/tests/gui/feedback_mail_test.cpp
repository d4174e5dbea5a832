#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>

#include "feedback_overlay/better_feedback.hpp"
#include "kvtest/smtp_server.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_simple_runner/feedback_button.hpp"
#include "pkg_simple_runner/feedback_data.hpp"
#include "pkg_simple_runner/feedback_root.hpp"

namespace {

using kvtest::pumpUntil;

constexpr int kWidth = 1000, kHeight = 640;

// The part of a raw mail after the headers of the part that holds `marker`, up to its boundary.
std::string partBody(const std::string& mail, const std::string& marker) {
  const std::size_t at = mail.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t start = mail.find("\r\n\r\n", at);
  const std::size_t end = mail.find("\r\n--", start);
  return mail.substr(start + 4, end - start - 4);
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& base64) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &length);
  std::pair<int, int> size{0, 0};
  if (length > 24 && std::string(reinterpret_cast<char*>(bytes) + 1, 3) == "PNG") {
    auto be = [&](int at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
    size = {be(16), be(20)};
  }
  g_free(bytes);
  return size;
}

// The application of the test: a page with the footer's feedback button, wrapped as the runner
// wraps it.
struct FeedbackMailGui : ::testing::Test {
  static void SetUpTestSuite() {
    static Gtk::Main kit;
    (void)kit;
  }

  kvtest::SmtpServer server;
  Gtk::Window window;
  VXContext context = VXContext()
                          .provide(std::make_shared<FeedbackData>())
                          .provide(std::make_shared<VXBuildVersion>(VXBuildVersion{
                              "kovaslip", "Build 2026-01-01 - 00:00:00", "Revision 1", "Version 0.1.63"}));
  FeedbackButton* button = nullptr;
  BetterFeedback* root = nullptr;

  void SetUp() override {
    ::setenv("KV_MAIL_SERVER", server.host().c_str(), 1);
    ::setenv("KV_MAIL_PORT", std::to_string(server.port()).c_str(), 1);
    ::setenv("KV_MAIL_CA_FILE", server.caFile().c_str(), 1);
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    page->pack_start(*Gtk::manage(new Gtk::Label("Packing slips")), Gtk::PACK_EXPAND_WIDGET);
    button = Gtk::manage(new FeedbackButton(context));
    button->set_halign(Gtk::ALIGN_START);
    button->set_margin_start(20);
    button->set_margin_bottom(10);
    page->pack_end(*button, Gtk::PACK_SHRINK);
    root = dynamic_cast<BetterFeedback*>(wrapInFeedbackRoot(context, *page));
    ASSERT_NE(root, nullptr);
    window.set_default_size(kWidth, kHeight);
    window.move(0, 0);
    window.add(*root);
    window.show_all();
    ASSERT_TRUE(pumpUntil([&] { return window.get_mapped() && root->get_allocated_width() == kWidth; }));
    kvtest::settle();
  }

  FeedbackWidget& overlay() { return root->feedbackWidget(); }

  // Opens the overlay with the footer button, draws a stroke, writes the note and submits it.
  void submitNote(const std::string& note) {
    kvtest::click(kvtest::centreOf(button->button()));
    ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 1; }));
    kvtest::settle();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    overlay().screenshot().fromChild(100, 100, x1, y1);
    overlay().screenshot().fromChild(400, 200, x2, y2);
    kvtest::drag(kvtest::onScreen(overlay().screenshot(), x1, y1), kvtest::onScreen(overlay().screenshot(), x2, y2));
    ASSERT_TRUE(pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
    kvtest::click(kvtest::centreOf(overlay().description()->field()));
    ASSERT_TRUE(pumpUntil([&] { return overlay().description()->field().has_focus(); }));
    kvtest::xdotool("type --delay 20 '" + note + "'");
    ASSERT_TRUE(pumpUntil([&] { return overlay().description()->text() == note; }));
    kvtest::click(kvtest::centreOf(overlay().description()->submitButton()));
  }
};

TEST_F(FeedbackMailGui, SubmittedNoteAndScreenshotArriveAsOneMail) {
  submitNote("Route 12 is missing");
  ASSERT_TRUE(pumpUntil([&] { return !server.messages().empty(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }))
      << root->controller().visible() << " " << overlay().animationProgress();
  EXPECT_TRUE(overlay().state().painter().history().strokes().empty());
  const auto mails = server.messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& mail = mails[0];
  EXPECT_NE(mail.find("Subject: [FEEDBACK] kovaslip 0.1.63"), std::string::npos);
  EXPECT_NE(partBody(mail, "Content-Type: text/plain").find("Route 12 is missing"), std::string::npos) << mail.substr(0, 2000);
  std::string png = partBody(mail, "filename=\"screenshot.png\"");
  std::erase_if(png, [](char c) { return c == '\r' || c == '\n'; });
  EXPECT_EQ(pngSize(png), (std::pair<int, int>{3 * kWidth, 3 * kHeight}));
}

TEST_F(FeedbackMailGui, ServerDownKeepsTheNoteAndTheDrawing) {
  server.stop();
  submitNote("Labels print twice");
  // The overlay stays with the note and the drawing so the user can try again.
  kvtest::settle(std::chrono::milliseconds(1500));
  EXPECT_EQ(overlay().animationProgress(), 1);
  ASSERT_NE(overlay().description(), nullptr);
  EXPECT_EQ(overlay().description()->text(), "Labels print twice");
  EXPECT_EQ(overlay().state().painter().history().strokes().size(), 1u);
}

}  // namespace
