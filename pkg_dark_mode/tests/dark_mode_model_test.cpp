/*
 * Tests VXDarkModeModel against an in-memory preferences store and a fake scheduler. The fixture
 * registers the store before each test and puts the default one back afterwards. Asynchronous
 * results are looked at only after clock.flush() has run the queued work. The tests then compare
 * the mode, the number of notifications and the list of writes.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_preferences.hpp"
#include "pkg_dark_mode/vx_dark_mode_model.hpp"

namespace {

// Preferences in memory that remember every write.
class RecordingStore : public VXPreferencesStore {
 public:
  std::map<std::string, std::string> values;
  std::vector<std::pair<std::string, std::string>> writes;
  bool failReads = false;

  vx::Future<void> setString(const std::string& key, const std::string& value) override {
    values[key] = value;
    writes.emplace_back(key, value);
    return vx::Future<void>::value();
  }
  vx::Future<std::optional<std::string>> getString(const std::string& key) override {
    if (failReads) {
      return vx::Future<std::optional<std::string>>::error(
          std::make_exception_ptr(vx::StateError("store gone")));
    }
    // A missing key is a successful read of nullopt, not an error; load() then leaves the mode
    // alone.
    auto it = values.find(key);
    return vx::Future<std::optional<std::string>>::value(
        it == values.end() ? std::nullopt : std::optional<std::string>(it->second));
  }
};

class DarkModeModelTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  // Declared after the clock it refers to, so it is destroyed before it.
  vx::ScopedScheduler scoped{clock};
  std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
  VXDarkModeModel model{ThemeMode::light};
  int told = 0;

  void SetUp() override {
    VXPreferences::registerStore(store);
    model.addListener([this] { ++told; });
  }
  void TearDown() override { VXPreferences::registerDefaultStore(); }

  // Flushes the clock so that the returned future is already completed, whether with a value or an
  // error.
  vx::Future<void> load() {
    auto f = model.load();
    clock.flush();
    EXPECT_TRUE(f.isCompleted());
    return f;
  }
};

TEST_F(DarkModeModelTest, LoadAppliesTheStoredMode) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    ThemeMode expected;
    int told;
    std::vector<std::pair<std::string, std::string>> writes;
  };
  // In the last row the stored "system" differs from light, so load() toggles once: light becomes
  // dark, listeners are told once, and "dark" is written over "system".
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, ThemeMode::light, 0, {}},
      {"same as now", "light", ThemeMode::light, 0, {}},
      {"dark", "dark", ThemeMode::dark, 1, {{"theme.mode", "dark"}}},
      {"system differs from light, so one flip",
       "system",
       ThemeMode::dark,
       1,
       {{"theme.mode", "dark"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own model, because a flip would carry into the next one; the shared
    // store is emptied for the same reason.
    VXDarkModeModel fresh(ThemeMode::light);
    int freshTold = 0;
    fresh.addListener([&] { ++freshTold; });
    store->values.clear();
    store->writes.clear();
    if (c.stored) store->values["theme.mode"] = *c.stored;
    auto f = fresh.load();
    clock.flush();
    ASSERT_TRUE(f.isCompleted());
    EXPECT_FALSE(f.hasError());
    EXPECT_EQ(fresh.mode(), c.expected);
    EXPECT_EQ(freshTold, c.told);
    EXPECT_EQ(store->writes, c.writes);
  }
}

TEST_F(DarkModeModelTest, LoadFailuresKeepTheMode) {
  store->values["theme.mode"] = "sepia";
  auto unknown = load();
  EXPECT_TRUE(unknown.hasError());
  // The name lookup throws inside load()'s continuation, so the error arrives through the future,
  // before toggleMode() could change or write anything.
  EXPECT_THROW(unknown.get(), vx::ArgumentError);

  store->failReads = true;
  EXPECT_TRUE(load().hasError());
  EXPECT_EQ(model.mode(), ThemeMode::light);
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(store->writes.empty());
}

TEST_F(DarkModeModelTest, TwoTogglesEndLightAndStoreEachMode) {
  model.toggleMode();
  // Checked before any flush: the mode changes inside toggleMode() itself, without waiting for the
  // store.
  EXPECT_EQ(model.mode(), ThemeMode::dark);
  model.toggleMode();
  clock.flush();
  EXPECT_EQ(model.mode(), ThemeMode::light);
  EXPECT_EQ(told, 2);
  EXPECT_EQ(store->values["theme.mode"], "light");
  EXPECT_EQ(store->writes.size(), 2u);

  VXDarkModeModel system(ThemeMode::system);
  system.toggleMode();
  EXPECT_EQ(system.mode(), ThemeMode::light) << "anything but light becomes light";
}

}  // namespace
