#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtest {

// Converts `source` with LibreOffice to `format` ("ods", "xlsx", ...) into `outDir` and returns
// the new file. A private user profile below `outDir` keeps parallel runs apart.
// `format` may carry a filter with options ("csv:Text - txt - csv (StarCalc):59,34,76"); the
// new file's extension is the text before the first colon.
inline std::filesystem::path convertWithLibreOffice(const std::filesystem::path& source,
                                                    const std::string& format,
                                                    const std::filesystem::path& outDir) {
  const std::string profile = "-env:UserInstallation=file://" + (outDir / "lo-profile").string();
  std::vector<std::string> args = {"soffice",     profile,         "--headless",
                                   "--norestore", "--convert-to",  format,
                                   "--outdir",    outDir.string(), source.string()};
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("HOME", outDir.c_str(), 1);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execvp("soffice", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::path result =
      outDir / (source.stem().string() + "." + format.substr(0, format.find(':')));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(result)) {
    throw std::runtime_error("LibreOffice could not convert " + source.string() + " to " + format);
  }
  return result;
}

}  // namespace kvtest
