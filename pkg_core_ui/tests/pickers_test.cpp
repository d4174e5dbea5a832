/*
 * Tests the file and folder pickers against a fake chooser channel, and the navigator key on its
 * own. A picker test scripts the channel's reply, calls pick, flushes the fake clock and reads the
 * future. The channel is asked during pick itself, so the reply may be changed for a second pick
 * before the flush. The fixture also gathers log records, so that tests can compare what was
 * logged and in which order.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kvtest/temp_dir.hpp"
#include "pkg_core/async/fake_scheduler.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_directory_picker.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"
#include "pkg_core_ui/vx_file_picker.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

// Records the calls and answers with a scripted reply.
class FakeChannel : public VXFileChooserChannel {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> calls;
  nlohmann::json reply;
  // When set, it takes precedence over the reply, for each call until it is cleared.
  std::exception_ptr error;

  vx::Future<nlohmann::json> invokeMethod(const std::string& method,
                                          const nlohmann::json& args) override {
    calls.emplace_back(method, args);
    if (error) return vx::Future<nlohmann::json>::error(error);
    return vx::Future<nlohmann::json>::value(reply);
  }
};

// The count includes "." and ".." and the descriptor opendir itself uses. This surplus is the same
// each time, so compare two counts and do not read one as an absolute number.
int openDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

class PickerTest : public ::testing::Test {
 protected:
  vx::FakeScheduler clock;
  vx::ScopedScheduler scoped{clock};
  std::shared_ptr<FakeChannel> channel = std::make_shared<FakeChannel>();
  std::vector<std::string> records;
  // Declared after the records it writes to, so the subscription is destroyed before them.
  vx::LogSubscription sub = vx::Logger::subscribe([this](const vx::LogRecord& r) {
    records.push_back(r.loggerName + " " + std::string(r.level.name) + " " + r.message);
  });
  kvtest::TempDir dir;

  void SetUp() override { VXFileChooserChannel::install(channel); }
  void TearDown() override {
    // The installed channel would outlast the test, so it is taken out. The flush then runs
    // leftover microtasks while the fixture's members still exist.
    VXFileChooserChannel::install(nullptr);
    clock.flush();
  }
};

TEST_F(PickerTest, FilePickerSendsOneTypeGroupAndMakesAFileOfTheChosenPath) {
  // Two lines of three characters and a line break each: the 8 bytes expected as the size below.
  const auto path = dir.write("orders.csv", "a;b\n1;2\n");
  channel->reply = nlohmann::json::array({path.string()});
  auto picked = VXFilePicker::pick({"xlsx", "csv"}, "Sheets", "/start/here");
  clock.flush();

  ASSERT_EQ(channel->calls.size(), 1u);
  EXPECT_EQ(channel->calls[0].first, "openFile");
  EXPECT_EQ(
      channel->calls[0].second,
      (nlohmann::json{{"initialDirectory", "/start/here"},
                      {"acceptedTypeGroups",
                       {{{"label", "Sheets ([xlsx, csv])"}, {"extensions", {"xlsx", "csv"}}}}}}));
  EXPECT_EQ(records.front(), "VXFilePicker INFO VXFilePicker.pick()");

  const VXFilePickerResult& result = picked.get();
  ASSERT_TRUE(result.isNotEmpty());
  EXPECT_EQ(result.path(), path.string());
  const VXPlatformFile& file = result.files[0];
  EXPECT_EQ(file.name, "orders.csv");
  EXPECT_EQ(file.size, 8);
  EXPECT_FALSE(file.bytes.has_value());
  EXPECT_EQ(file.toString(), "VXPlatformFile(path: " + path.string() +
                                 ", name: orders.csv, bytes: null, readStream: Stream, size: 8)");

  // Both copies share the original's stream pointer. Only the second gets a new stream, which
  // makes it unequal although its path, name and size are the same.
  VXPlatformFile sameStream = file;
  VXPlatformFile otherStream = file;
  otherStream.readStream = VXPlatformFile::openRead(file.path);
  sameStream.bytes = std::vector<std::uint8_t>{1};
  EXPECT_EQ(sameStream, file) << "bytes take no part";
  EXPECT_EQ(sameStream.hashCode(), file.hashCode());
  EXPECT_FALSE(otherStream == file) << "a different stream object";
}

TEST_F(PickerTest, PickedFilesHoldNoDescriptorUntilTheirStreamIsRead) {
  // 200 KiB plus 3 bytes is 204803 bytes, so reading takes three full chunks of 65536 and a last
  // one of 8195. A lost or swapped chunk would spoil the comparison.
  std::string content(200 * 1024, 'x');
  content += "end";
  const auto path = dir.write("big.bin", content);
  channel->reply = nlohmann::json::array({path.string()});
  const int before = openDescriptors();
  std::vector<VXFilePickerResult> results;
  // The results are kept, streams included. If a pick opened its file, the count would rise by
  // twenty.
  for (int i = 0; i < 20; ++i) {
    auto f = VXFilePicker::pick({"bin"}, "Data", "/");
    clock.flush();
    results.push_back(f.get());
  }
  EXPECT_EQ(openDescriptors(), before);

  std::string read;
  bool done = false;
  auto reading = results[0].files[0].readStream->listen(vx::StreamHandlers<VXByteChunk>{
      [&](const VXByteChunk& c) { read.append(c.begin(), c.end()); }, nullptr, [&] { done = true; },
      false});
  clock.flush();
  EXPECT_TRUE(done);
  EXPECT_EQ(read, content);
  // Reading to the end must release the descriptor while the results and their streams still
  // exist.
  EXPECT_EQ(openDescriptors(), before) << "closed at the end";
}

TEST_F(PickerTest, CancelledDialogsGiveEmptyResults) {
  // The two dialogs report a cancel differently: an empty array for files, a JSON null for a
  // folder.
  channel->reply = nlohmann::json::array();
  auto file = VXFilePicker::pick({"csv"}, "CSV", "/");
  channel->reply = nullptr;
  auto folder = VXDirectoryPicker::pick("/home");
  clock.flush();
  EXPECT_TRUE(file.get().isEmpty());
  EXPECT_TRUE(file.get().files.empty());
  // An empty result has no path to give, so callers must check isEmpty first.
  EXPECT_THROW(file.get().path(), vx::StateError);
  EXPECT_TRUE(folder.get().isEmpty());
  EXPECT_FALSE(folder.get().isNotEmpty());
  // The same object each time, not an equal copy.
  EXPECT_EQ(&VXDirectoryPickerResult::empty(), &VXDirectoryPickerResult::empty());
  EXPECT_THROW(folder.get().directory(), vx::StateError);
  EXPECT_EQ(channel->calls[1], (std::pair<std::string, nlohmann::json>{
                                   "getDirectoryPath", {{"initialDirectory", "/home"}}}));
}

TEST_F(PickerTest, ChosenFolderAndAnEmptyChosenPath) {
  channel->reply = "/data/campagne";
  auto chosen = VXDirectoryPicker::pick("/");
  // An empty text is no usable folder and counts as a cancelled dialog.
  channel->reply = "";
  auto emptyPath = VXDirectoryPicker::pick("/");
  clock.flush();
  EXPECT_TRUE(chosen.get().isNotEmpty());
  EXPECT_EQ(chosen.get().directory(), std::filesystem::path("/data/campagne"));
  EXPECT_TRUE(emptyPath.get().isEmpty());
}

TEST_F(PickerTest, FailuresAreLoggedAtSevereAndPassedOn) {
  channel->error = std::make_exception_ptr(vx::Exception("dialog broke"));
  auto file = VXFilePicker::pick({"csv"}, "CSV", "/");
  auto folder = VXDirectoryPicker::pick("/");
  // The two earlier picks already have their failing answers, so removing the channel affects only
  // the next one. That pick does not throw either; its future carries the StateError.
  VXFileChooserChannel::install(nullptr);
  auto noChannel = VXDirectoryPicker::pick("/");
  clock.flush();
  EXPECT_THROW(file.get(), vx::Exception);
  EXPECT_THROW(folder.get(), vx::Exception);
  EXPECT_THROW(noChannel.get(), vx::StateError);
  // The INFO lines are written during the three calls, the SEVERE lines when the flush delivers
  // the failures. That is why all three INFO lines come first, followed by the errors in call
  // order.
  EXPECT_EQ(records, (std::vector<std::string>{
                         "VXFilePicker INFO VXFilePicker.pick()",
                         "VXDirectoryPicker INFO VXDirectoryPicker.pick()",
                         "VXDirectoryPicker INFO VXDirectoryPicker.pick()",
                         "VXFilePicker SEVERE VXFilePicker.pick() error: dialog broke",
                         "VXDirectoryPicker SEVERE VXDirectoryPicker.pick() error: dialog broke",
                         "VXDirectoryPicker SEVERE VXDirectoryPicker.pick() error: No file-chooser "
                         "channel is installed",
                     }));
}

TEST(NavigatorKeyTest, HasNoContextUntilTheNavigatorAttachesOne) {
  EXPECT_EQ(&navigatorKey(), &navigatorKey());
  EXPECT_THROW(navigatorKey().context(), vx::StateError);
  auto value = std::make_shared<int>(7);
  navigatorKey().attach(VXContext().provide(value));
  // Compares shared pointers, so the lookup must return the very object provided, not another int
  // of 7.
  EXPECT_EQ(VXProvider::of<int>(navigatorKey().context()), value);
  // The key is one object for the whole process, so an attached context would carry over into
  // later tests.
  navigatorKey().detach();
  EXPECT_FALSE(navigatorKey().hasNavigator());
}

}  // namespace
