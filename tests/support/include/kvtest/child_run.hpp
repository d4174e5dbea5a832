#pragma once

// Runs a piece of work in a forked child and reports how it ended and the child's peak resident
// memory, so that tests can hold a reader to a memory bound without a timed test. The child's
// address space is capped as well, so that a runaway reader fails there and not on the machine.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace kvtest {

struct ChildOutcome {
  std::string message;   // "ok", or the what() of the exception the work threw
  long peakKiB = 0;      // the child's peak resident set
  bool crashed = false;  // ended by a signal or an exception that was not caught
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kChildMemoryMeasurable = false;  // the sanitizer reserves terabytes
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kChildMemoryMeasurable = false;
#else
inline constexpr bool kChildMemoryMeasurable = true;
#endif
#else
inline constexpr bool kChildMemoryMeasurable = true;
#endif

inline ChildOutcome runInChild(const std::function<void()>& work,
                               std::size_t addressSpaceCap = std::size_t{4} << 30) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    if (kChildMemoryMeasurable) {
      rlimit cap{addressSpaceCap, addressSpaceCap};
      setrlimit(RLIMIT_AS, &cap);
    }
    std::string message = "ok";
    try {
      work();
    } catch (const std::exception& e) {
      message = e.what();
    }
    const char* p = message.data();
    std::size_t left = message.size();
    while (left > 0) {
      const ssize_t n = write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) outcome.message.append(buffer, n);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  outcome.peakKiB = usage.ru_maxrss;
  outcome.crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return outcome;
}

}  // namespace kvtest
