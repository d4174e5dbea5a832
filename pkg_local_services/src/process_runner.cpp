/*
 * Runs a program through GLib, blocking the caller until it ends, and returns its output and exit
 * code.
 */
#include "pkg_local_services/process_runner.hpp"

#include <glib.h>
#include <sys/wait.h>

#include "pkg_core/vx_exception.hpp"

namespace ProcessRunner {

ProcessResult runSync(const std::vector<std::string>& argv) {
  if (argv.empty()) throw vx::ArgumentError("No program to run.");
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlives the call; g_spawn_sync expects the
  // null entry at the end.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  // No search flag is given, so argv[0] is not looked up on PATH. Standard input is the null
  // device, so a program that reads it meets the end of input instead of waiting.
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_STDIN_FROM_DEV_NULL, nullptr, nullptr,
                    &out, &err, &status, &error)) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw vx::Exception("Could not run " + argv.front() + ": " + message);
  }
  ProcessResult result;
  result.stdoutText = out ? out : "";
  result.stderrText = err ? err : "";
  g_free(out);
  g_free(err);
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // Follows the shell convention: a program ended by signal 9 gives 137.
    result.exitCode = 128 + WTERMSIG(status);
  }
  return result;
}

}  // namespace ProcessRunner
