/*
 * Drives the file and folder selector states with no display: a fake chooser answers with a preset
 * reply, a fake application keeps cookies in a map, and a fake scheduler holds asynchronous steps
 * until a test flushes it. A pick therefore means setting the reply, calling ON_Select, flushing
 * the clock, and then reading the shown text, the cookies and the recorded callbacks. The file
 * selector takes an array of paths and the folder selector a single path string; an empty array or
 * null stands for a cancelled dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/directory_extension.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_widgets/vx_single_directory_selector_state.hpp"
#include "pkg_widgets/vx_single_file_selector_state.hpp"

namespace fs = std::filesystem;

namespace {

class FakeChooser : public VXFileChooserChannel {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> calls;
  nlohmann::json reply;
  vx::Future<nlohmann::json> invokeMethod(const std::string& method,
                                          const nlohmann::json& args) override {
    // The call is recorded before the answer, and reply is read at call time, so a test can set a
    // new reply between picks.
    calls.emplace_back(method, args);
    return vx::Future<nlohmann::json>::value(reply);
  }
};

class FakeApplication : public IApplication {
 public:
  std::map<std::string, std::string> cookies;
  std::vector<std::string> writes;
  vx::Future<std::string> getCookie(const std::string& key) override {
    auto it = cookies.find(key);
    // An unknown key reads as an empty string, the same as a cookie stored empty, and using find
    // keeps the lookup from adding an entry.
    return vx::Future<std::string>::value(it == cookies.end() ? "" : it->second);
  }
  vx::Future<void> setCookie(const std::string& key, const std::string& value) override {
    cookies[key] = value;
    // Keys are kept in the order of writing, so tests can check the sequence as well as the
    // contents.
    writes.push_back(key);
    return vx::Future<void>::value();
  }
};

class SelectorStateTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  // Declared after clock because it is handed that object: members are built in this order and
  // destroyed in reverse, so the clock outlives its use here.
  vx::ScopedScheduler scoped{clock};
  std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
  std::shared_ptr<FakeApplication> application = std::make_shared<FakeApplication>();
  VXContext context = VXContext().provide<IApplication>(application);
  kvtest::TempDir dir;
  std::vector<std::string> events;
  int rebuilds = 0;

  // The channel is installed through a static call, not per selector, so TearDown takes the fake
  // out again before the next test installs its own.
  void SetUp() override { VXFileChooserChannel::install(chooser); }
  void TearDown() override { VXFileChooserChannel::install(nullptr); }

  // The callbacks capture the fixture and append to events, so a state built from these fields
  // must not call them after the fixture is gone. An empty path is logged as "changed nothing".
  VXSingleFileSelectorFields fileFields(std::optional<fs::path> file = std::nullopt) {
    VXSingleFileSelectorFields f;
    f.label = "Route list";
    f.hint = "Select route list";
    f.cookieKey = "rittenlijst.file";
    f.extensions = {"xlsx", "tsv"};
    f.onChanged = [this](const std::optional<fs::path>& p) {
      events.push_back("changed " + (p ? p->string() : std::string("nothing")));
    };
    f.onClear = [this] { events.push_back("clear"); };
    f.file = std::move(file);
    return f;
  }
  // Needs at least one recorded call, since back() on an empty vector is undefined. A call without
  // the argument makes at() throw, which fails the test.
  std::string startedIn() const { return chooser->calls.back().second.at("initialDirectory"); }
};

TEST_F(SelectorStateTest, ChooserStartsInTheNearestExistingFolder) {
  fs::create_directories(dir.path() / "campagne");
  struct Case {
    const char* name;
    std::string stored;
    std::optional<fs::path> file;
    std::string expected;
  };
  // In the second case "weg" and "ook weg" were never created, so the search climbs two levels to
  // "campagne". In the third the current file's path decides and the stored "/elsewhere" is passed
  // over, though old.xlsx itself does not exist.
  const std::vector<Case> cases = {
      {"first use: working folder", "", std::nullopt,
       DirectoryExtension::resolvedPath(fs::current_path())},
      {"stored folder deleted since", (dir.path() / "campagne" / "weg" / "ook weg").string(),
       std::nullopt, (dir.path() / "campagne").string()},
      {"current file that is gone", "/elsewhere", dir.path() / "campagne" / "old.xlsx",
       (dir.path() / "campagne").string()},
      {"nothing of the path exists", "/no/such/folder", std::nullopt, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly in the map, not through setCookie, so writes stays empty and can be checked
    // after the loop.
    application->cookies["rittenlijst.file"] = c.stored;
    chooser->reply = nlohmann::json::array();
    VXSingleFileSelectorState state(fileFields(c.file), [] {});
    auto f = state.ON_Select(context);
    clock.flush();
    ASSERT_TRUE(f.isCompleted());
    ASSERT_FALSE(f.hasError());
    EXPECT_EQ(startedIn(), c.expected);
  }
  EXPECT_TRUE(events.empty()) << "a cancelled chooser calls nobody";
  EXPECT_TRUE(application->writes.empty()) << "and stores nothing";
}

TEST_F(SelectorStateTest, AChoiceIsShownStoredAndReported) {
  const fs::path picked = dir.path() / "data" / "routes.xlsx";
  dir.write("data/routes.xlsx", "x");
  chooser->reply = nlohmann::json::array({picked.string()});
  bool pickingSeen = false;
  std::unique_ptr<VXSingleFileSelectorState> state;
  state = std::make_unique<VXSingleFileSelectorState>(fileFields(), [&] {
    ++rebuilds;
    // state is still null while the constructor runs, hence the test before it is used. The flag
    // keeps its value once true, because picking() is false again by the time flush returns.
    pickingSeen = pickingSeen || (state && state->picking() && !state->buttonsEnabled());
  });
  EXPECT_FALSE(state->showsClearButton());
  auto f = state->ON_Select(context);
  clock.flush();
  ASSERT_FALSE(f.hasError());
  EXPECT_TRUE(pickingSeen) << "buttons are off while the chooser is open";
  EXPECT_FALSE(state->picking());
  EXPECT_EQ(state->shownText(), "routes.xlsx");
  EXPECT_EQ(state->tooltipText(), picked.string());
  EXPECT_TRUE(state->showsClearButton());
  // One pick fills two cookies: the plain key gets the folder, where the next chooser starts, and
  // the key with ".file" added gets the full path. As the key here already ends in ".file", the
  // second one ends in ".file.file".
  EXPECT_EQ(application->cookies["rittenlijst.file"], (dir.path() / "data").string());
  EXPECT_EQ(application->cookies["rittenlijst.file.file"], picked.string());
  EXPECT_EQ(application->writes,
            (std::vector<std::string>{"rittenlijst.file", "rittenlijst.file.file"}));
  EXPECT_EQ(events, std::vector<std::string>{"changed " + picked.string()});
  const auto& group = chooser->calls.back().second.at("acceptedTypeGroups").at(0);
  EXPECT_EQ(group.at("label"), "Select route list ([xlsx, tsv])");
}

TEST_F(SelectorStateTest, AChoiceOutlivesItsControlButChangesNoText) {
  dir.write("a.tsv", "x");
  chooser->reply = nlohmann::json::array({(dir.path() / "a.tsv").string()});
  VXSingleFileSelectorState state(fileFields(), [&] { ++rebuilds; });
  auto f = state.ON_Select(context);
  // ON_Select has only queued its work at this point, so disposing before the flush stops the pick
  // before a cookie is written or a rebuild requested.
  state.dispose();
  clock.flush();
  EXPECT_TRUE(state.shownText().empty());
  EXPECT_EQ(rebuilds, 0);
  EXPECT_TRUE(application->writes.empty()) << "gone before the chooser opened: nothing happens";

  // The same reply without dispose gives two writes, the folder and the file, which shows that the
  // empty list above comes from disposing.
  VXSingleFileSelectorState open(fileFields(), [&] { ++rebuilds; });
  auto g = open.ON_Select(context);
  clock.flush();
  EXPECT_EQ(application->writes.size(), 2u);
}

TEST_F(SelectorStateTest, ClearingAndTheCallersFile) {
  // This file is never created: the text and the clear button follow from the path alone.
  const fs::path current = dir.path() / "x" / "verdeling.xlsx";
  auto fields = fileFields(current);
  fields.showFullPath = true;
  VXSingleFileSelectorState state(fields, [] {});
  EXPECT_EQ(state.shownText(), current.string());
  EXPECT_TRUE(state.showsClearButton()) << "a caller's file shows the clear button at once";

  // These fields also leave showFullPath unset, yet the text stays the full path and does not
  // shrink to "verdeling.xlsx".
  state.didUpdateWidget(fileFields());
  EXPECT_EQ(state.shownText(), current.string()) << "an unset file keeps the text";
  EXPECT_TRUE(state.showsClearButton());

  application->cookies["rittenlijst.file"] = "/kept";
  // Clearing takes effect without a flush. onClear runs before onChanged, which then receives an
  // empty path.
  state.ON_Clear();
  EXPECT_EQ(events, (std::vector<std::string>{"clear", "changed nothing"}));
  EXPECT_TRUE(state.shownText().empty());
  EXPECT_FALSE(state.showsClearButton());
  EXPECT_EQ(application->cookies["rittenlijst.file"], "/kept") << "preferences stay";

  auto disabled = fileFields();
  disabled.disabled = true;
  EXPECT_FALSE(VXSingleFileSelectorState(disabled, [] {}).buttonsEnabled());
}

TEST_F(SelectorStateTest, FolderSelectorStoresTheFolderAndShowsItsName) {
  const fs::path picked = dir.path() / "project root";
  fs::create_directories(picked);
  application->cookies["project"] = dir.path().string();
  chooser->reply = picked.string();
  std::vector<fs::path> changed;
  VXSingleDirectorySelectorFields fields{
      .disabled = false,
      .label = "Project",
      .hint = "Select project",
      .cookieKey = "project",
      .onChanged = [&](const fs::path& p) { changed.push_back(p); },
      .onError = nullptr};
  VXSingleDirectorySelectorState state(fields, [] {});
  EXPECT_TRUE(state.shownText().empty()) << "a stored folder is not shown before a pick";
  auto f = state.ON_Select(context);
  clock.flush();
  ASSERT_FALSE(f.hasError());
  // The stored folder exists, so the chooser starts in it directly, even though the selector shows
  // no text for it.
  EXPECT_EQ(startedIn(), dir.path().string());
  EXPECT_EQ(state.shownText(), "project root");
  EXPECT_EQ(state.tooltipText(), picked.string());
  // The picked folder itself is stored, unlike the file selector, which keeps the parent folder
  // under its plain key.
  EXPECT_EQ(application->cookies["project"], picked.string());
  EXPECT_EQ(changed, std::vector<fs::path>{picked});

  chooser->reply = nullptr;
  state.ON_Select(context);
  clock.flush();
  EXPECT_EQ(changed.size(), 1u) << "cancelled";
}

}  // namespace

// A choice that fails on its way (the caller refuses it) is not taken: the selector shows again
// what it showed before and hands the failure to onError, or fails its future without one.
TEST_F(SelectorStateTest, AChoiceThatFailsIsNotShownAndGoesToOnError) {
  std::vector<std::string> errors;
  // An exception_ptr gives no access to its text, so it is rethrown and caught here. Anything not
  // derived from std::exception would escape this callback.
  const auto collect = [&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  };
  const fs::path earlier = dir.write("earlier.xlsx", "x");
  const fs::path refused = dir.write("refused.xlsx", "x");
  auto fields = fileFields(earlier);
  // Throws only when there is a file, so a call with an empty path would be accepted.
  fields.onChanged = [](const std::optional<fs::path>& file) {
    if (file) throw std::runtime_error(file->string() + ": unreadable");
  };
  fields.onError = collect;
  chooser->reply = nlohmann::json::array({refused.string()});
  VXSingleFileSelectorState state(fields, [] {});
  auto handled = state.ON_Select(context);
  clock.flush();
  EXPECT_FALSE(handled.hasError());
  EXPECT_EQ(errors, std::vector<std::string>{refused.string() + ": unreadable"});
  EXPECT_EQ(state.shownText(), "earlier.xlsx");
  EXPECT_EQ(state.tooltipText(), earlier.string());
  // The earlier file came from the fields and the only pick was refused, so there is no last pick,
  // although a file is shown.
  EXPECT_FALSE(state.lastPicked());
  EXPECT_TRUE(state.buttonsEnabled());

  fields.onError = nullptr;
  VXSingleFileSelectorState bare(fields, [] {});
  auto failed = bare.ON_Select(context);
  clock.flush();
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(bare.shownText(), "earlier.xlsx");

  // The folder selector forgets a refused folder: also a state built afresh shows the earlier one.
  VXSingleDirectorySelectorState::forgetPicked();
  errors.clear();
  VXSingleDirectorySelectorFields folder;
  folder.cookieKey = "input.project.root";
  folder.onChanged = [](const fs::path& picked) {
    if (picked.filename() == "Refused") throw std::runtime_error("Refused: no JSON");
  };
  folder.onError = collect;
  fs::create_directories(dir.path() / "Good");
  fs::create_directories(dir.path() / "Refused");
  VXSingleDirectorySelectorState root(folder, [] {});
  // "Good" is accepted and becomes the folder to fall back to. "Refused" then throws in onChanged,
  // its text lands in errors, and the selector returns to "Good". The flush inside the loop
  // finishes each pick before the reply changes.
  for (const char* name : {"Good", "Refused"}) {
    chooser->reply = (dir.path() / name).string();
    auto chosen = root.ON_Select(context);
    clock.flush();
    EXPECT_FALSE(chosen.hasError()) << name;
  }
  EXPECT_EQ(errors, std::vector<std::string>{"Refused: no JSON"});
  EXPECT_EQ(root.shownText(), "Good");
  EXPECT_EQ(root.tooltipText(), (dir.path() / "Good").string());
  // This new state has made no pick of its own, so "Good" must come from memory held outside the
  // states. Had the refused folder been remembered, it would appear here.
  EXPECT_EQ(VXSingleDirectorySelectorState(folder, [] {}).shownText(), "Good");
  // The remembered folder outlives the states that picked it, so it is dropped to keep it from
  // showing in selectors built by later tests.
  VXSingleDirectorySelectorState::forgetPicked();
}
