#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_simple_runner/form_parameters_provider.hpp"
#include "pkg_simple_runner/queue_provider.hpp"

namespace {

class TestForm : public FormParametersProvider {
 public:
  std::optional<std::string> extra;
  nlohmann::ordered_json toJson() const override {
    auto map = FormParametersProvider::toJson();
    if (extra) map["extra"] = *extra;
    return map;
  }
  void fromJson(nlohmann::ordered_json& map) override {
    FormParametersProvider::fromJson(map);
    seenKeys = map.size();
    extra = map.contains("extra") && !map["extra"].is_null()
                ? std::optional(map["extra"].get<std::string>())
                : std::nullopt;
  }
  bool doValidate(const VXContext&) override { return true; }
  void holdFileForTest(std::filesystem::path file) { holdFile(std::move(file)); }
  std::size_t seenKeys = 0;
};

TEST(GuiJsonUserName, OnlyWholePathSegmentsAreReplaced) {
  EXPECT_EQ(GuiJsonUserName::hide("/home/anna/x /data/annabel/y", "anna"),
            "/home/<username>/x /data/annabel/y");
  EXPECT_EQ(GuiJsonUserName::hide("/anna/anna/", "anna"), "/<username>/<username>/");
  EXPECT_EQ(GuiJsonUserName::restore("/home/<username>/x", "anna"), "/home/anna/x");
}

TEST(FormParametersProvider, GuiFileRoundTripAndNotifications) {
  kvtest::TempDir dir;
  const auto base = dir / "duvivedor_p.md";
  TestForm writer;
  writer.setFile(base);
  writer.doWriteToGuiJson();
  EXPECT_FALSE(std::filesystem::exists(dir / "duvivedor_p.gui")) << "only \"file\": nothing written";
  writer.extra = "value";
  writer.doWriteToGuiJson();
  const auto text = kvtest::readFile(dir / "duvivedor_p.gui");
  EXPECT_NE(text.find("\n  \"extra\": \"value\""), std::string::npos) << text;

  // A write that fails (here for the file-size limit of a forked child) names the file and the
  // system's reason and keeps the earlier file whole.
  writer.extra = std::string(200, 'v');
  const auto child = kvtest::runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    writer.doWriteToGuiJson();
  });
  EXPECT_EQ(child.message, "Cannot write " + (dir / "duvivedor_p.gui").string() + ": File too large");
  EXPECT_EQ(kvtest::readFile(dir / "duvivedor_p.gui"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no sibling stays";
  writer.extra = "value";

  TestForm reader;
  int notified = 0;
  reader.addListener([&] { ++notified; });
  reader.setFile(base);
  reader.setFile(base);
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(reader.extra, "value");
  EXPECT_EQ(reader.seenKeys, 1u) << "\"file\" is taken by the base";

  // A .gui file written elsewhere moves the base file to its recorded place.
  dir.write("moved.gui", R"({"file": "/elsewhere/duvivedor_p.md", "extra": null})");
  reader.setFile(dir / "moved.md");
  EXPECT_EQ(reader.file()->string(), "/elsewhere/duvivedor_p.md");
  dir.write("nofile.gui", R"({"extra": "x"})");
  reader.setFile(dir / "nofile.md");
  EXPECT_FALSE(reader.file());
}

// A .gui file that cannot be taken leaves the form as it was, so a run cannot write one project's
// state into the other's file; the error names the file.
TEST(FormParametersProvider, BadGuiFileThrowsNamingItAndKeepsTheEarlierForm) {
  kvtest::TempDir dir;
  TestForm form;
  dir.write("good.gui", R"({"file": null, "extra": "earlier"})");
  form.setFile(dir / "good.md");
  form.holdFileForTest(dir / "good.md");
  int notified = 0;
  form.addListener([&] { ++notified; });
  for (const char* content : {"{not json", "[1, 2]", R"({"file": null, "extra": 12})"}) {
    const auto gui = dir.write("bad.gui", content);
    try {
      form.setFile(dir / "bad.md");
      ADD_FAILURE() << "taken: " << content;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(gui.string() + ": ", 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
    }
    EXPECT_EQ(form.file(), dir / "good.md") << content;
    EXPECT_EQ(form.extra, "earlier") << content;
  }
  EXPECT_EQ(notified, 0);
}

TEST(QueueProvider, SetErrorsFindsTheItemByFormId) {
  QueueProvider queue;
  auto form = std::make_shared<TestForm>();
  TestForm other;
  queue.items().push_back(std::make_shared<QueueItemProvider>(form));
  queue.setErrors(other, {VXLogInfo(ErrorSeverity::error, "x")});
  EXPECT_TRUE(queue.items()[0]->errors().empty());
  queue.setErrors(*form, {VXLogInfo(ErrorSeverity::error, "x")});
  EXPECT_EQ(queue.items()[0]->errors().size(), 1u);
}

}  // namespace
