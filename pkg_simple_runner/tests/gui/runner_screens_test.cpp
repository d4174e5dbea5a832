/*
 * Builds the application's root off screen and follows it through time: splash, work page,
 * notices, toasts, dark mode, crash mails and a required SQL server. The timed checks install a
 * FakeScheduler before the root exists, so its timers move only with clock.advance(), while GTK
 * still needs pump() or pumpUntil() to handle events and draw. Outside programs are shell stubs
 * put first in PATH, and crash mails go to a LocalSmtpServer. Environment variables are shared by
 * the whole process, so what a test changes can reach the next one.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../local_smtp_server.hpp"
#include "kvtest/temp_dir.hpp"
#include "kvtest/widget_tree.hpp"
#include "kvtest/x_input.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/async/future.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"
#include "pkg_local_services/executable_lookup.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/global_error_handler.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/simple_runner.hpp"
#include "pkg_simple_runner/simple_runner_app.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"
#include "pkg_simple_runner/vx_scaffold_messenger.hpp"
#include "pkg_state_management/vx_provider.hpp"
#include "pkg_widgets/vx_about.hpp"
#include "pkg_widgets/vx_build_version_text.hpp"
#include "pkg_widgets/vx_log_viewer.hpp"
#include "pkg_widgets/vx_package_page.hpp"
#include "pkg_widgets/vx_package_version.hpp"
#include "pkg_widgets/vx_tetris_animation.hpp"

namespace {

using namespace std::chrono_literals;

// Handles the GTK events already waiting and returns; it does not wait for events still to come,
// which is what pumpUntil() is for.
void pump() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

using kvtest::findAll;
using kvtest::pumpUntil;

class TestForm : public FormParametersProvider {
 public:
  // Validation fails whatever the context; these tests need a form model but no valid form.
  bool doValidate(const VXContext&) override { return false; }
};

struct RunnerScreens : ::testing::Test {
  static void SetUpTestSuite() {
    if (Gtk::Main::instance() == nullptr) new Gtk::Main();
    // Preferences and the theme mode of a fresh user.
    static kvtest::TempDir* home = new kvtest::TempDir("runner-home");
    // The folder is created once and never deleted, so HOME stays valid for all tests of this
    // fixture, and they share what is stored there.
    setenv("HOME", home->path().c_str(), 1);
    // Starts without a mail server, whatever the caller's environment says; the crash mail test
    // sets its own.
    unsetenv("KV_MAIL_SERVER");
  }

  // Building the root starts the splash page's timer, so a test that fakes time must have its
  // scheduler in place before this call. The root is added to `window`, which has to stay alive as
  // long as the root is used.
  Gtk::Widget* makeRoot(Gtk::OffscreenWindow& window) {
    SimpleRunnerOptions options;
    options.title = "KOVA - pakbonnen";
    options.formModel = std::make_shared<TestForm>();
    options.buildVersion = {"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 1",
                            "Version 0.1.63"};
    Gtk::Widget* root = simpleRunner(std::move(options));
    window.add(*root);
    // The toast check relies on this width: its centre is expected at 1280 / 2 = 640.
    window.set_size_request(1280, 720);
    window.show_all();
    pump();
    return root;
  }

  static std::filesystem::path shotFolder() {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    return bundle ? std::filesystem::path(bundle).parent_path() : std::filesystem::path(".");
  }
};

TEST_F(RunnerScreens, SplashThenWorkPageWithFooterNoticesAndToasts) {
  // Declared before the window, so that the clock is still there when the widgets are destroyed.
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped(clock);
  Gtk::OffscreenWindow window;
  // The root application, inside the feedback overlay's root.
  auto apps = findAll<SimpleRunnerApp>(*makeRoot(window));
  ASSERT_EQ(apps.size(), 1u);
  SimpleRunnerApp* app = apps[0];

  // The splash page with its falling blocks, drawing ink.
  EXPECT_FALSE(app->ready());
  auto animations = findAll<VXTetrisAnimation>(*app);
  ASSERT_EQ(animations.size(), 1u);
  EXPECT_TRUE(animations[0]->get_mapped());
  EXPECT_GT(animations[0]->get_allocated_width(), 50);
  // The condition is never true, so this pumps for one full second of real time. The fake clock
  // stands still meanwhile, and the splash page cannot end.
  pumpUntil([] { return false; }, 1s);  // let the blocks fall a little
  window.get_pixbuf()->save((shotFolder() / "splash_page.png").string(), "png");

  // Pins the splash page to exactly one second: still there at 999 ms, gone at 1000 ms.
  clock.advance(999ms);
  pump();
  EXPECT_FALSE(app->ready());
  clock.advance(1ms);
  pump();
  EXPECT_TRUE(app->ready());
  EXPECT_TRUE(findAll<VXTetrisAnimation>(*app).empty()) << "the work page replaced the splash";

  // Every footer control is on the work page.
  ASSERT_EQ(findAll<VXAbout>(*app).size(), 1u);
  const std::string about = findAll<VXAbout>(*app)[0]->get_tooltip_text();
  // The test sets no language, so the English and the Dutch text both pass.
  EXPECT_TRUE(about == "About KOVA - pakbonnen" || about == "Over KOVA - pakbonnen") << about;
  EXPECT_EQ(findAll<VXPackagePage>(*app).size(), 1u);
  ASSERT_EQ(findAll<VXBuildVersionText>(*app).size(), 1u);
  EXPECT_EQ(findAll<VXBuildVersionText>(*app)[0]->label().get_text(),
            "Build 2026-09-29 - 12:36:10 • Revision 1 • Version 0.1.63");
  EXPECT_EQ(findAll<VXPackageVersion>(*app).size(), 1u);
  auto viewers = findAll<VXLogViewer>(*app);
  ASSERT_EQ(viewers.size(), 1u);
  EXPECT_EQ(viewers[0]->scrolledWindow().get_vscrollbar()->get_visible(), true)
      << "the log's bar is always shown";

  // The ready notice: 15 s, then gone.
  const VXContext& context = navigatorKey().context();
  auto bus = VXProvider::of<RunnerEventBus>(context);
  VXScaffoldMessenger& messenger = app->messenger();
  bus->fire(ReadyEvent{});
  // flush() runs the work the event left on the fake scheduler, and pump() lets GTK show the
  // result. The 15 s measured below count from here.
  clock.flush();
  pump();
  const std::string ready = SimpleRunnerText::of(context).isDutch() ? "Klaar..." : "Ready...";
  ASSERT_EQ(messenger.snackBarText(), ready);
  EXPECT_TRUE(messenger.snackBarWidget()->get_mapped());
  // 14999 ms and then 1 ms more fix the duration to the millisecond.
  clock.advance(14999ms);
  pump();
  EXPECT_EQ(messenger.snackBarText(), ready);
  clock.advance(1ms);
  pump();
  EXPECT_FALSE(messenger.snackBarText().has_value());

  // A new run clears the notice at once.
  bus->fire(ReadyEvent{});
  clock.flush();
  pump();
  ASSERT_TRUE(messenger.snackBarText().has_value());
  // No time passes between the two events, so the notice can only go because of the BusyEvent and
  // not because its 15 s ran out.
  bus->fire(BusyEvent{});
  clock.flush();
  pump();
  EXPECT_FALSE(messenger.snackBarText().has_value());
  bus->fire(ReadyEvent{});
  clock.flush();
  // Lets this last ready notice run out, so that the toast is checked on a page without a snack
  // bar.
  clock.advance(15000ms);
  pump();

  // An exception of the job: a red toast at the top for 6 s.
  bus->fire(ExceptionEvent{std::make_exception_ptr(std::runtime_error("Disk full")), "Disk full",
                           std::nullopt});
  clock.flush();
  pump();
  ASSERT_EQ(messenger.toastText(), "Disk full");
  // The toast fades in during real time, although its 6 s run on the fake clock. The colour can be
  // measured only at full opacity, since a half-faded toast mixes with the page behind it.
  pumpUntil([&] { return messenger.toastWidget()->get_opacity() >= 1.0; }, 5s);
  Gtk::Widget* toast = messenger.toastWidget();
  int x = 0, y = 0;
  // Maps the point in the middle of the toast, 4 px below its top edge, to window coordinates, so
  // x is the toast's centre.
  toast->translate_coordinates(window, toast->get_allocated_width() / 2, 4, x, y);
  EXPECT_NEAR(x, 640, 2) << "centred";
  EXPECT_LT(y, 60) << "at the top";
  auto image = window.get_pixbuf();
  ASSERT_TRUE(image);
  image->save((shotFolder() / "work_page_light.png").string(), "png");
  // Samples the toast's background near its left edge: 3 px in and 6 px below the top. A toast 200
  // px wide and centred at 640 is read at 640 - 100 + 3 = 543. Rows are stepped by the rowstride,
  // because a pixbuf row can be longer than its pixels.
  const guint8* px = image->get_pixels() + (y + 2) * image->get_rowstride() +
                     (x - toast->get_allocated_width() / 2 + 3) * image->get_n_channels();
  EXPECT_NEAR(px[0], 0xDC, 8);
  EXPECT_NEAR(px[1], 0x35, 8);
  EXPECT_NEAR(px[2], 0x45, 8);
  clock.advance(6000ms);
  pump();
  EXPECT_FALSE(messenger.toastText().has_value());

  // The same page in dark mode.
  VXProvider::of<VXDarkModeModel>(context)->toggleMode();
  clock.flush();
  // Another full second of real time, here for the dark style to reach the page before the picture
  // is taken.
  pumpUntil([] { return false; }, 1s);
  window.get_pixbuf()->save((shotFolder() / "work_page_dark.png").string(), "png");
  // Switched back because the theme mode belongs to the HOME folder that the fixture's tests
  // share.
  VXProvider::of<VXDarkModeModel>(context)->toggleMode();
  clock.flush();
  pump();
}

// Uses no fake clock: the mails travel over real sockets, so the waits are in real time.
TEST_F(RunnerScreens, ExceptionInACallbackIsMailedWithItsStack) {
  kvtest::TempDir dir;
  LocalSmtpServer smtp(dir);
  setenv("KV_MAIL_SERVER", "127.0.0.1", 1);
  setenv("KV_MAIL_PORT", std::to_string(smtp.port()).c_str(), 1);
  setenv("KV_MAIL_CA_FILE", smtp.caFile().c_str(), 1);
  setenv("KV_MAIL_RECIPIENT", "crashes@example.org", 1);

  Gtk::OffscreenWindow window;
  makeRoot(window);
  std::ostringstream console;
  GlobalErrorHandler::Settings settings{
      .build = {"kovaslip", "Build 2026-09-29 - 12:36:10", "Revision 1", "Version 0.1.63"}};
  // The handler keeps a pointer to this local stream, which is why the test ends by installing
  // default settings.
  settings.console = &console;
  GlobalErrorHandler::install(settings);

  Gtk::Button button("Fail");
  button.signal_clicked().connect([] { throw std::runtime_error("Boom in a callback"); });
  // glibmm catches what a slot throws and passes it to the registered exception handlers, so
  // clicked() returns normally.
  button.clicked();  // the exception leaves the signal handler; the program goes on
  // The report is sent in the background; the mailbox is read only after that has finished.
  GlobalErrorHandler::waitForPendingMails();
  ASSERT_TRUE(pumpUntil([&] { return !smtp.mails().empty(); })) << console.str();
  const std::string mail = smtp.mails()[0];
  // X-Rcpt is no header of the mail itself: the test server writes the envelope's recipients
  // there.
  EXPECT_NE(mail.find("X-Rcpt: crashes@example.org"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Subject: [FEEDBACK] kovaslip 0.1.63"), std::string::npos) << mail;
  EXPECT_NE(mail.find("\r\nDate: "), std::string::npos) << mail;
  EXPECT_NE(mail.find("\r\nMessage-ID: <"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Boom in a callback"), std::string::npos);
  EXPECT_NE(mail.find("#0 "), std::string::npos) << "the stack travels with the error";
  // On the console the first stack frame follows directly on the line with the message.
  EXPECT_NE(console.str().find("Boom in a callback\n#0 "), std::string::npos) << console.str();

  // A future that fails with no one listening reaches the same handler: a log line, the console
  // and the crash mail.
  std::vector<std::string> severe;
  vx::LogSubscription records = vx::Logger::subscribe([&](const vx::LogRecord& record) {
    // Other loggers may write during the wait; without this filter their lines would break the
    // exact comparison below.
    if (record.loggerName == "GlobalErrorHandler") severe.push_back(record.message);
  });
  // value() is already complete; the future that then() returns fails and is dropped with nobody
  // listening for its error.
  vx::Future<void>::value().then([] { throw std::runtime_error("Boom in a future"); });
  ASSERT_TRUE(pumpUntil([&] { return !severe.empty(); })) << console.str();
  GlobalErrorHandler::waitForPendingMails();
  // The first mail is still in the mailbox, so the second one brings the count to two.
  ASSERT_TRUE(pumpUntil([&] { return smtp.mails().size() == 2; })) << console.str();
  EXPECT_NE(smtp.mails()[1].find("Boom in a future"), std::string::npos) << smtp.mails()[1];
  EXPECT_EQ(severe, std::vector<std::string>{"Uncaught error: Boom in a future"});
  EXPECT_NE(console.str().find("uncaught error: Boom in a future"), std::string::npos)
      << console.str();

  // Without a mail server set nothing is sent; the console has the report.
  unsetenv("KV_MAIL_SERVER");
  console.str("");
  button.clicked();
  GlobalErrorHandler::waitForPendingMails();
  pump();
  EXPECT_NE(console.str().find("Boom in a callback"), std::string::npos);
  EXPECT_NE(console.str().find("No mail server set: crash report not sent"), std::string::npos);
  // Still the two earlier mails: nothing was added after the variable was removed.
  EXPECT_EQ(smtp.mails().size(), 2u);
  // Takes the handler off `console` before that stream goes out of scope.
  GlobalErrorHandler::install({});
}

TEST_F(RunnerScreens, OutdatedHomebrewShowsARedNoticeForFiveSeconds) {
  kvtest::TempDir bin;
  // Names one outdated package for `brew outdated` and ends with success for any arguments.
  const auto brew = bin.write("brew", "#!/bin/sh\n[ \"$1\" = outdated ] && echo git\nexit 0\n");
  // The written script needs the execute bit to be run as a command.
  std::filesystem::permissions(brew, std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH");
  // The stub's folder comes first, so it is found ahead of a real brew on the machine.
  setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);

  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped(clock);
  Gtk::OffscreenWindow window;
  auto apps = findAll<SimpleRunnerApp>(*makeRoot(window));
  // PATH is put back as soon as the root exists and before an ASSERT can leave the test, so brew
  // has to be looked up while the root is being built.
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(apps.size(), 1u);
  SimpleRunnerApp* app = apps[0];
  EXPECT_FALSE(app->messenger().snackBarText().has_value());
  clock.advance(1000ms);
  pump();
  const VXContext& context = navigatorKey().context();
  // The notice appears when the splash second has passed, not before, and its five seconds start
  // there.
  ASSERT_EQ(app->messenger().snackBarText(), SimpleRunnerText::of(context).brewUpgradeNotice());
  EXPECT_TRUE(app->ready()) << "the work page comes all the same";
  clock.advance(4999ms);
  EXPECT_TRUE(app->messenger().snackBarText().has_value());
  clock.advance(1ms);
  // Read without pumping: the text is cleared when the timer fires, whether or not GTK has drawn
  // the change.
  EXPECT_FALSE(app->messenger().snackBarText().has_value());
}

// The SQL server of an application that requires it: a stub mono stands in for the server
// program. When the port is taken the splash page stays with a red notice for 99 s; otherwise the
// work page comes and closing the window stops the server.
TEST_F(RunnerScreens, SqlServerStartsStopsAndReportsAPortInUse) {
  kvtest::TempDir dir;
  // An empty file is enough, since the stub never opens the program it is given.
  dir.write("server/bin/linux/SqlSocketServer.exe", "");
  const auto pidFile = dir / "server.pid";
  // The stub records its process id and prints the port error only while the file `taken` exists.
  // `exec` then turns the shell into sleep under the same id, so the recorded id is that of the
  // process to be stopped.
  const auto mono =
      dir.write("bin/mono",
                "#!/bin/sh\necho $$ > " + pidFile.string() + "\n[ -e " + (dir / "taken").string() +
                    " ] && echo 'System.Net.Sockets.SocketException: Address already in use'\n"
                    "exec sleep 60\n");
  std::filesystem::permissions(mono, std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);
  setenv("PKG_SQL_SOCKET_CONNECTION", (dir / "server").c_str(), 1);
  ExecutableLookup::setFixedFoldersForTesting("");

  // Like makeRoot(), but with the SQL service required. PATH and the connection variable must be
  // set before it is called.
  auto rootWithSql = [&](Gtk::OffscreenWindow& window) {
    SimpleRunnerOptions options;
    options.title = "KOVA - pakbonnen";
    options.formModel = std::make_shared<TestForm>();
    options.requiredServices = {LocalService::sqlQuery};
    Gtk::Widget* root = simpleRunner(std::move(options));
    window.add(*root);
    window.show_all();
    auto apps = findAll<SimpleRunnerApp>(*root);
    return apps.empty() ? nullptr : apps[0];
  };

  {
    // Makes the stub complain as if another program held the port.
    dir.write("taken", "");
    vx::FakeScheduler clock;
    vx::ScopedScheduler scoped(clock);
    Gtk::OffscreenWindow window;
    SimpleRunnerApp* app = rootWithSql(window);
    ASSERT_NE(app, nullptr);
    // The start waits 2 s for the server's complaint, the stop 2 s more, then the notice 1 s.
    ASSERT_TRUE(pumpUntil(
        [&] {
          // The stub is a real process and answers in real time, while the runner's waits are on
          // the fake clock. Each poll therefore moves the clock by one second and leaves GTK a
          // turn in between.
          clock.advance(1000ms);
          return app->messenger().snackBarText().has_value();
        },
        20s));
    // Removed so that the server of the second block starts without the complaint.
    std::filesystem::remove(dir / "taken");
    EXPECT_FALSE(app->ready()) << "the splash page stays";
    EXPECT_EQ(app->messenger().snackBarText(),
              SimpleRunnerText::of(navigatorKey().context()).sqlStartError());
    // The notice is still up after 98 s, and one second more completes its 99.
    clock.advance(98000ms);
    EXPECT_TRUE(app->messenger().snackBarText().has_value());
    clock.advance(1000ms);
    EXPECT_FALSE(app->messenger().snackBarText().has_value());
  }
  {
    // The second run has no fake clock: splash, server start and stop take real time, hence the 20
    // s limits.
    Gtk::OffscreenWindow window;
    SimpleRunnerApp* app = rootWithSql(window);
    ASSERT_TRUE(pumpUntil([&] { return app->ready(); }, 20s));
    // The stub overwrites the file at each start, so this is the id of the second server.
    const int pid = std::stoi(kvtest::readFile(pidFile));
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(kill(pid, 0), 0) << "the server runs";
    app->onWindowClose();
    // A child that has ended but was not waited for still counts as existing, so this passes only
    // when the process has also been reaped.
    EXPECT_TRUE(pumpUntil([&] { return kill(pid, 0) != 0; }, 20s)) << "closing stops the server";
  }
  setenv("PATH", path.c_str(), 1);
  unsetenv("PKG_SQL_SOCKET_CONNECTION");
}

}  // namespace
