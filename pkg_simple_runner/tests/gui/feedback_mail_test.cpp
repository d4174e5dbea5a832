/*
 * Drives the feedback overlay with real X input and checks what reaches a local SMTP server. The
 * fixture starts the server, publishes its port and certificate through the environment and only
 * then builds the runner's window; submitNote() clicks, draws, types and submits. One test reads
 * the delivered mail back, the other stops the server first and checks that the note survives.
 * Input and mail arrive asynchronously, so the steps pump the main loop until a condition holds.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../local_smtp_server.hpp"
#include "feedback_overlay/better_feedback.hpp"
#include "kvtest/temp_dir.hpp"
#include "kvtest/widget_tree.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_simple_runner/feedback_button.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/report_mail.hpp"
#include "pkg_simple_runner/simple_runner.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"

namespace {

using kvtest::findOne;
using kvtest::pumpUntil;

// The mailed screenshot is expected at three times this size in each direction: 3300 x 2100
// pixels.
constexpr int kWidth = 1100, kHeight = 700;

// The body of the part whose headers hold `marker`, up to the next boundary.
std::string partBody(const std::string& mail, const std::string& marker) {
  const std::size_t at = mail.find(marker);
  if (at == std::string::npos) return "";
  // The blank line ends the part's headers, and `start + 4` skips its four bytes. Searching for
  // the end from there stops the body before the CRLF that leads the next boundary. Only a missing
  // marker is handled, so a mail that has the marker must also have the blank line and a later
  // boundary.
  const std::size_t start = mail.find("\r\n\r\n", at);
  const std::size_t end = mail.find("\r\n--", start);
  return mail.substr(start + 4, end - start - 4);
}

// Width and height from the header of a base64-encoded PNG.
std::pair<int, int> pngSize(std::string base64) {
  std::erase_if(base64, [](char c) { return c == '\r' || c == '\n'; });
  gsize length = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &length);
  std::pair<int, int> size{0, 0};
  // Bytes 1 to 3 of the PNG signature spell PNG. After the eight signature bytes come the header
  // chunk's length and type, four bytes each, so the width is at offset 16 and the height at 20.
  // Anything shorter or different keeps {0, 0}, which matches no expected size.
  if (length > 24 && std::string(reinterpret_cast<char*>(bytes) + 1, 3) == "PNG") {
    // Reads four bytes, highest first: 00 00 0C E4 gives 12 * 256 + 228 = 3300.
    auto be = [&](int at) {
      return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    size = {be(16), be(20)};
  }
  g_free(bytes);
  return size;
}

class TestForm : public FormParametersProvider {
 public:
  bool doValidate(const VXContext&) override { return false; }
};

// The program's window as the runner builds it: the work page with its footer, wrapped in the
// feedback overlay's root. The mail goes to a real SMTP server on loopback.
struct FeedbackMailGui : ::testing::Test {
  static void SetUpTestSuite() {
    // Widgets need the GTK main object, and a process has one; it is made once and kept until the
    // process ends.
    if (Gtk::Main::instance() == nullptr) new Gtk::Main();
  }

  // Must stay ahead of `server`, which writes its certificate and mailbox into this folder:
  // members are destroyed in reverse order, so the folder goes last.
  kvtest::TempDir dir{"feedback-mail"};
  // Held by pointer so that a test can stop the server early with reset().
  std::unique_ptr<LocalSmtpServer> server = std::make_unique<LocalSmtpServer>(dir);
  Gtk::Window window;
  BetterFeedback* root = nullptr;
  SimpleRunnerApp* app = nullptr;
  FeedbackButton* button = nullptr;

  void SetUp() override {
    // The environment has to be complete before simpleRunner() is called and the window comes up.
    setenv("HOME", dir.path().c_str(), 1);
    setenv("KV_MAIL_SERVER", "127.0.0.1", 1);
    setenv("KV_MAIL_PORT", std::to_string(server->port()).c_str(), 1);
    setenv("KV_MAIL_CA_FILE", server->caFile().c_str(), 1);
    SimpleRunnerOptions options;
    options.title = "KOVA - pakbonnen";
    options.formModel = std::make_shared<TestForm>();
    options.buildVersion = {"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 1",
                            "Version 0.1.63"};
    root = dynamic_cast<BetterFeedback*>(simpleRunner(std::move(options)));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use these pointers
    // without checking them again.
    ASSERT_NE(root, nullptr) << "the runner wraps the application in the feedback root";
    window.set_default_size(kWidth, kHeight);
    window.move(0, 0);
    window.add(*root);
    window.show_all();
    app = findOne<SimpleRunnerApp>(*root);
    ASSERT_NE(app, nullptr);
    // The button belongs to the work page's footer, which replaces the splash page once ready() is
    // true; looking it up before this wait would find nothing.
    ASSERT_TRUE(pumpUntil([&] { return app->ready() && window.get_mapped(); }));
    button = findOne<FeedbackButton>(*root);
    ASSERT_NE(button, nullptr) << "the footer holds the feedback button";
    ASSERT_TRUE(pumpUntil([&] { return button->button().get_mapped(); }));
    kvtest::settle(std::chrono::milliseconds(300));
  }

  void TearDown() override {
    // Later tests in the same process must not inherit the port of a server that is gone.
    unsetenv("KV_MAIL_SERVER");
    unsetenv("KV_MAIL_PORT");
    unsetenv("KV_MAIL_CA_FILE");
  }

  FeedbackWidget& overlay() { return root->feedbackWidget(); }

  static std::filesystem::path buildFolder() {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    // With KV_BUNDLE_DIR at /b/bundle the pictures go to /b; without the variable they go to the
    // working directory.
    return bundle ? std::filesystem::path(bundle).parent_path() : std::filesystem::path(".");
  }

  // Opens the overlay with the footer's button, draws a stroke, writes the note and submits.
  void submitNote(const std::string& note) {
    kvtest::click(kvtest::centreOf(button->button()));
    // A failed ASSERT in this helper returns from the helper only; the calling test carries on to
    // its own checks.
    ASSERT_TRUE(pumpUntil([&] { return overlay().animationProgress() == 1; }));
    kvtest::settle();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The two points are first turned into the screenshot widget's coordinates and then into
    // screen positions, so they must be computed after the opening animation has ended.
    overlay().screenshot().fromChild(100, 200, x1, y1);
    overlay().screenshot().fromChild(500, 260, x2, y2);
    kvtest::drag(kvtest::onScreen(overlay().screenshot(), x1, y1),
                 kvtest::onScreen(overlay().screenshot(), x2, y2));
    ASSERT_TRUE(
        pumpUntil([&] { return overlay().state().painter().history().strokes().size() == 1; }));
    kvtest::click(kvtest::centreOf(overlay().description()->field()));
    ASSERT_TRUE(pumpUntil([&] { return overlay().description()->field().has_focus(); }));
    // The note is put between single quotes, so it must not contain one itself.
    kvtest::xdotool("type --delay 20 '" + note + "'");
    ASSERT_TRUE(pumpUntil([&] { return overlay().description()->text() == note; }));
    kvtest::settle(std::chrono::milliseconds(300));
    kvtest::captureWindow(window)->save((buildFolder() / "feedback_work_page_draw.png").string(),
                                        "png");
    // The click only starts the sending; callers wait for the snack bar to learn the outcome.
    kvtest::click(kvtest::centreOf(overlay().description()->submitButton()));
  }
};

TEST_F(FeedbackMailGui, NoteAndScreenshotArriveAsOneMail) {
  submitNote("Route 12 is missing");
  ASSERT_TRUE(pumpUntil([&] { return app->messenger().snackBarText() == kFeedbackThanks; },
                        std::chrono::seconds(30)));
  // After a successful send the overlay closes and drops its controls and strokes, so the next
  // note starts from nothing.
  ASSERT_TRUE(pumpUntil(
      [&] { return overlay().animationProgress() == 0 && overlay().controls() == nullptr; }));
  EXPECT_TRUE(overlay().state().painter().history().strokes().empty());
  const auto mails = server->mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& mail = mails[0];
  EXPECT_NE(mail.find("Subject: [FEEDBACK] kovaslip 0.1.63"), std::string::npos);
  EXPECT_NE(mail.find("\r\nDate: "), std::string::npos) << mail.substr(0, 600);
  EXPECT_NE(mail.find("\r\nMessage-ID: <"), std::string::npos) << mail.substr(0, 600);
  EXPECT_NE(partBody(mail, "Content-Type: text/plain").find("Route 12 is missing"),
            std::string::npos);
  EXPECT_NE(mail.find("Content-ID: <screenshot@1.0>"), std::string::npos);
  EXPECT_EQ(pngSize(partBody(mail, "filename=\"screenshot.png\"")),
            (std::pair<int, int>{3 * kWidth, 3 * kHeight}));
}

TEST_F(FeedbackMailGui, ServerDownShowsTheFailureAndKeepsTheNote) {
  // KV_MAIL_PORT still names the port that was just given up, so the later attempt to send finds
  // nobody listening.
  server.reset();
  submitNote("Labels print twice");
  ASSERT_TRUE(pumpUntil(
      [&] {
        auto text = app->messenger().snackBarText();
        // Leaving out the first letter lets both "Connect" and "connect" match.
        return text && text->find("onnect") != std::string::npos;
      },
      std::chrono::seconds(30)))
      << app->messenger().snackBarText().value_or("(none)");
  // The overlay stays with the note and the drawing, so the user can send it again.
  kvtest::settle(std::chrono::milliseconds(500));
  // The half second before this check gives an overlay that had begun to close the time to move
  // away from 1.
  EXPECT_EQ(overlay().animationProgress(), 1);
  ASSERT_NE(overlay().description(), nullptr);
  EXPECT_EQ(overlay().description()->text(), "Labels print twice");
  EXPECT_EQ(overlay().state().painter().history().strokes().size(), 1u);
}

}  // namespace
