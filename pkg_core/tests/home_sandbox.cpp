// Folder lookups create Documents, Downloads and .fonts in the home folder, and every path
// operation triggers them: keep them out of the real home of whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kvtest/temp_dir.hpp"

namespace {
class HomeSandbox : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<kvtest::TempDir>("kvhome");
    ::setenv("HOME", home_->path().c_str(), 1);
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<kvtest::TempDir> home_;
};

[[maybe_unused]] ::testing::Environment* const sandbox =
    ::testing::AddGlobalTestEnvironment(new HomeSandbox);
}  // namespace
