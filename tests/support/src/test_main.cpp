// The main of every test program: results must not depend on the machine's zone, locale or the
// user's home folder, and no test may leave files in the real home.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  ::setenv("TZ", "UTC", 1);
  ::setenv("LC_ALL", "C", 1);
  ::tzset();
  std::setlocale(LC_ALL, "C");

  std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-home-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const bool sandboxed = ::mkdtemp(buffer.data()) != nullptr;
  if (sandboxed) ::setenv("HOME", buffer.data(), 1);

  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (sandboxed) {
    std::error_code ignored;
    std::filesystem::remove_all(buffer.data(), ignored);
  }
  return status;
}
