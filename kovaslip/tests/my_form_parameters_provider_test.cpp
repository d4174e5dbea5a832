#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kovaslip/input_error.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/my_form_parameters_provider.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_simple_runner/my_form_is_valid_provider.hpp"
#include "pkg_state_management/vx_context.hpp"

namespace {

TEST(MyFormParametersProvider, ValidityFollowsRootBaseFileAndSheet) {
  kvtest::TempDir dir;
  auto valid = std::make_shared<MyFormIsValidProvider>();
  const VXContext context = VXContext().provide(valid);
  const auto verdeling = dir.write("v.csv", "a,b\n1,2\n");

  MyFormParametersProvider form;
  EXPECT_FALSE(form.doValidate(context));
  form.setFile(dir / "duvivedor_x.md");
  form.setProjectRoot(dir.path());
  EXPECT_TRUE(form.doValidate(context));
  EXPECT_TRUE(valid->isValid());

  form.setPakketVerdeling(verdeling, context);
  EXPECT_EQ(form.pakketVerdelingSheets(), (std::vector<std::string>{"Sheet1"}));
  EXPECT_FALSE(valid->isValid()) << "a distribution file needs a sheet";
  form.setPakketVerdelingSheet("Sheet1");
  EXPECT_TRUE(form.doValidate(context));
  form.setPakketVerdeling(verdeling, context);
  EXPECT_FALSE(form.pakketVerdelingSheet()) << "the same file again resets the sheet";
  form.setRittenlijst(dir / "none.tsv");
  EXPECT_FALSE(form.doValidate(context));
  form.setPakketVerdeling(std::nullopt, context);
  EXPECT_FALSE(form.pakketVerdelingSheets());
  EXPECT_TRUE(form.doValidate(context));

  // A file the reader refuses changes nothing: the form keeps the file and sheet it shows.
  form.setPakketVerdeling(verdeling, context);
  form.setPakketVerdelingSheet("Sheet1");
  EXPECT_THROW(form.setPakketVerdeling(dir.write("v.txt", ""), context), InputError);
  EXPECT_EQ(form.pakketVerdeling(), verdeling);
  EXPECT_EQ(form.pakketVerdelingSheet(), "Sheet1");
  EXPECT_EQ(form.pakketVerdelingSheets(), (std::vector<std::string>{"Sheet1"}));
  EXPECT_TRUE(form.doValidate(context));
}

TEST(MyFormParametersProvider, AnUnreadableDistributionNamesTheInputAndTheFile) {
  kvtest::TempDir dir;
  const auto texts = std::shared_ptr<const KovaDuvivedorText>(
      std::shared_ptr<void>(), &KovaDuvivedorTextNl::instance());
  const VXContext context = VXContext().provide(std::const_pointer_cast<KovaDuvivedorText>(texts));
  const auto file = dir.write("verdeling.xlsx", "12-Noord;2\n");
  MyFormParametersProvider form;
  try {
    form.setPakketVerdeling(file, context);
    FAIL() << "a text file named .xlsx was read";
  } catch (const std::exception& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Pakket verdeling", 0), 0u) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  }
}

TEST(MyFormParametersProvider, GuiFileKeysInOrderAndRestore) {
  kvtest::TempDir dir;
  MyFormParametersProvider form;
  form.setFile(dir / "duvivedor_x.md");
  form.setProjectRoot(dir.path());
  const auto map = form.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "projectRoot", "pakketVerdeling",
                                            "pakketVerdelingSheets", "pakketVerdelingSheet",
                                            "rittenLijst"}));
  EXPECT_TRUE(map["rittenLijst"].is_null());
  form.setRittenlijst(dir / "r.tsv");
  form.doWriteToGuiJson();

  dir.write("other.gui", R"({"file": ")" + (dir / "duvivedor_x.md").string() +
                             R"(", "pakketVerdeling": "/v.xlsx", "pakketVerdelingSheet": "S"})");
  MyFormParametersProvider restored;
  restored.setFile(dir / "duvivedor_x.md");
  EXPECT_EQ(restored.rittenlijst(), dir / "r.tsv");
  EXPECT_EQ(restored.projectRoot(), dir.path());
  restored.setFile(dir / "other.md");
  EXPECT_EQ(restored.file(), dir / "duvivedor_x.md");
  EXPECT_EQ(restored.pakketVerdeling(), std::filesystem::path("/v.xlsx"));
  EXPECT_FALSE(restored.pakketVerdelingSheets());
  EXPECT_EQ(restored.pakketVerdelingSheet(), "S");
  EXPECT_FALSE(restored.projectRoot());
  EXPECT_FALSE(restored.isValid());
}

}  // namespace
