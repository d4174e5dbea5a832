/*
 * Checks the preferences functions and the JSON store behind them on real files in a temporary
 * folder. The default file's place follows from the environment, so each test redirects HOME first
 * and the user's own preferences stay untouched. Results come as futures that complete when the
 * fake clock is flushed: await does this for one future, while the failure tests flush themselves
 * and expect get to throw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"
#include "pkg_core_ui/vx_preferences.hpp"

namespace {

// Points HOME at a temporary folder (and clears XDG_DATA_HOME) for one test.
class TemporaryHome {
 public:
  TemporaryHome() {
    saveEnv("HOME", home_);
    saveEnv("XDG_DATA_HOME", dataHome_);
    setenv("HOME", dir.path().c_str(), 1);
    // XDG_DATA_HOME takes precedence over HOME where it is set, so it has to go for the default
    // file to land under .local/share.
    unsetenv("XDG_DATA_HOME");
  }
  // The environment is restored before the members are destroyed, so HOME does not point to a
  // removed folder.
  ~TemporaryHome() {
    restore("HOME", home_);
    restore("XDG_DATA_HOME", dataHome_);
  }
  kvtest::TempDir dir;

 private:
  static void saveEnv(const char* name, std::optional<std::string>& slot) {
    // Copies the text, because the pointer from getenv may become invalid once setenv changes the
    // variable. An unset variable leaves the slot empty, and restore then unsets it instead of
    // setting an empty text.
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> home_;
  std::optional<std::string> dataHome_;
};

class PreferencesTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  TemporaryHome home;
  // The registration belongs to the thread, not to the fixture, so a store registered by one test
  // would reach the next.
  void TearDown() override { VXPreferences::registerDefaultStore(); }

  template <class T>
  T await(vx::Future<T> f) {
    // Flushing comes first, because the operation may need microtasks to complete.
    clock.flush();
    EXPECT_TRUE(f.isCompleted());
    // A Future<void> has no value to return, but get is still called so that a failure is thrown
    // and not lost.
    if constexpr (!std::is_void_v<T>)
      return f.get();
    else
      f.get();
  }
};

TEST_F(PreferencesTest, ValuesSurviveANewStoreInTheUsersDataFolder) {
  EXPECT_EQ(await(VXPreferences::getString("lastFolder")), std::nullopt);
  await(VXPreferences::set("lastFolder", "/data/campagne 12"));
  await(VXPreferences::set("locale", "nl"));
  // The second value for one key must win, and the rewriting must keep the other key.
  await(VXPreferences::set("locale", "de"));

  const auto file = home.dir.path() / ".local" / "share" / "kovaslip" / "preferences.json";
  ASSERT_EQ(VXJsonPreferencesStore::defaultFile(), file);
  // A second store on the same file finds the values only if they reached the disk.
  VXJsonPreferencesStore restarted(file);
  EXPECT_EQ(await(restarted.getString("lastFolder")), "/data/campagne 12");
  EXPECT_EQ(await(restarted.getString("locale")), "de");
  EXPECT_EQ(await(restarted.getString("never set")), std::nullopt);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
    names.push_back(e.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"preferences.json"}) << "no leftover temporary";
}

TEST_F(PreferencesTest, ACorruptFileReadsAsEmptyAndIsReplacedOnTheNextSet) {
  // Content that does not parse counts as no preferences and not as a failure, so the next set may
  // replace it.
  const auto file = home.dir.write("prefs/p.json", "{ not json");
  VXJsonPreferencesStore store(file);
  EXPECT_EQ(await(store.getString("k")), std::nullopt);
  await(store.setString("k", "v"));
  EXPECT_EQ(await(VXJsonPreferencesStore(file).getString("k")), "v");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadFailsBothOperationsAndIsLeftAlone) {
  // A folder where the file should be stands for any file that is there but cannot be read
  // (the tests may run as root, whom permissions do not stop).
  const auto file = home.dir / "prefs" / "p.json";
  // Creates a folder at the file's own path. Unlike a corrupt file, this must not read as empty,
  // or a later set could destroy preferences that are merely unreadable.
  std::filesystem::create_directories(file);
  home.dir.write("prefs/p.json/keep", "other preferences");
  VXJsonPreferencesStore store(file);
  auto get = store.getString("k");
  auto set = store.setString("k", "v");
  clock.flush();
  EXPECT_THROW(get.get(), vx::Exception);
  EXPECT_THROW(set.get(), vx::Exception);
  EXPECT_EQ(kvtest::readFile(file / "keep"), "other preferences");
}

TEST_F(PreferencesTest, WithoutARegisteredStoreBothOperationsFailWithAStateError) {
  // Null means that no store is registered, not a return to the default. The failure has to arrive
  // in the futures, as neither call may throw.
  VXPreferences::registerStore(nullptr);
  auto set = VXPreferences::set("k", "v");
  auto get = VXPreferences::getString("k");
  clock.flush();
  EXPECT_THROW(set.get(), vx::StateError);
  EXPECT_THROW(get.get(), vx::StateError);
}

TEST_F(PreferencesTest, AnUnwritableFolderFailsTheSetFuture) {
  // A regular file stands in the path, so the folders below it cannot be created, not even by
  // root.
  const auto blocker = home.dir.write("blocker", "a file where a folder should be");
  VXJsonPreferencesStore store(blocker / "sub" / "p.json");
  auto set = store.setString("k", "v");
  clock.flush();
  EXPECT_THROW(set.get(), vx::Exception);
}

}  // namespace
