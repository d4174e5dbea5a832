/*
 * Exercises the lock of the current thread: it passes on a section's result, frees itself when the
 * section throws, and refuses to be entered twice.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib {
namespace {

TEST(TokenLock, RunsOneSectionAndAnswersItsResult) {
  TokenLock& lock = IToken::lock();
  EXPECT_EQ(lock.synchronized([&] {
    EXPECT_TRUE(lock.isHeld());
    return 42;
  }),
            42);
  EXPECT_FALSE(lock.isHeld());
}

TEST(TokenLock, AFailingSectionReleasesTheLock) {
  TokenLock& lock = IToken::lock();
  EXPECT_THROW(lock.synchronized([]() -> int { throw std::runtime_error("fault"); }),
               std::runtime_error);
  EXPECT_FALSE(lock.isHeld());
  EXPECT_NO_THROW(lock.synchronized([] {}));
}

TEST(TokenLock, IsNotReentrantAndExistsOncePerThread) {
  TokenLock& lock = IToken::lock();
  lock.synchronized([&] {
    EXPECT_THROW(lock.synchronized([] {}), vx::StateError);
    // Starts as true, so the check below passes only if the other thread wrote false; the join
    // makes that write visible here.
    bool otherHeld = true;
    std::thread([&] { otherHeld = IToken::lock().isHeld(); }).join();
    EXPECT_FALSE(otherHeld);
  });
}

}  // namespace
}  // namespace pdflib
