/*
 * Tests the Logger and the VXTracerMixin, which builds a record's text from the name of the
 * calling function. Most tests create a RecordSink first, log something and then compare the
 * records it collected. The root level belongs to the thread and outlasts a test, so tests that
 * change it rely on the sink's destructor to clear it. The mixin is driven through TracerProbe,
 * and its parsing of signatures is also tested directly with fixed texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "scoped_environment.hpp"

namespace {

using vx::Logger;
using vx::LogLevel;
using vx::LogRecord;

// Collects the records of the current thread while it lives; puts the root level back.
class RecordSink {
 public:
  // The listener captures this, so a sink has to stay at the address where it was built.
  RecordSink()
      : subscription_(Logger::subscribe([this](const LogRecord& r) { records.push_back(r); })) {}
  ~RecordSink() { Logger::root().setLevel(std::nullopt); }
  std::vector<LogRecord> records;

 private:
  // Declared after records, so it is built later and destroyed earlier than the vector its
  // listener appends to.
  vx::LogSubscription subscription_;
};

TEST(Logger, RecordsCarryNameLevelMessageAndOptionalErrorText) {
  RecordSink sink;
  Logger& log = Logger::get("Probe");
  log.severe("broken", "the error", "#0 frame");
  log.info("plain");
  // ASSERT and not EXPECT, because the lines below index the vector and would read past its end if
  // a record were missing.
  ASSERT_EQ(sink.records.size(), 2u);
  EXPECT_EQ(sink.records[0].loggerName, "Probe");
  EXPECT_EQ(sink.records[0].level, LogLevel::SEVERE);
  EXPECT_EQ(sink.records[0].message, "broken");
  EXPECT_EQ(sink.records[0].error, "the error");
  EXPECT_EQ(sink.records[0].stackTrace, "#0 frame");
  EXPECT_FALSE(sink.records[1].error.has_value());
  EXPECT_LT(sink.records[0].sequenceNumber, sink.records[1].sequenceNumber);
  // Two records may fall into the same clock tick, so equal times are allowed; only the sequence
  // number must grow.
  EXPECT_LE(sink.records[0].time, sink.records[1].time);
}

TEST(Logger, LevelsFilterAndFollowTheRootUnlessSet) {
  RecordSink sink;
  Logger& follows = Logger::get("Follows");
  Logger& own = Logger::get("OwnLevel");
  Logger::root().setLevel(LogLevel::WARNING);
  // A level of its own beats the root's, so finest passes although the root asks for WARNING. Once
  // it is cleared below, the logger follows the root again and config is dropped.
  own.setLevel(LogLevel::FINEST);

  follows.info("dropped");
  follows.severe("kept");
  own.finest("kept too");
  own.setLevel(std::nullopt);
  own.config("dropped again");

  ASSERT_EQ(sink.records.size(), 2u);
  EXPECT_EQ(sink.records[0].message, "kept");
  EXPECT_EQ(sink.records[1].message, "kept too");
  EXPECT_EQ(&Logger::get("Follows"), &follows) << "one logger per name";
}

TEST(Logger, CancelledListenersGetNothingMoreEvenWithinTheSameRecord) {
  std::vector<std::string> calls;
  // Declared before the first listener, which captures it by reference, and filled only
  // afterwards. The first listener cancels it while "x" is being delivered, so the second must be
  // skipped for a record already under way.
  vx::LogSubscription second;
  vx::LogSubscription first = Logger::subscribe([&](const LogRecord&) {
    calls.push_back("first");
    second.cancel();
  });
  second = Logger::subscribe([&](const LogRecord&) { calls.push_back("second"); });
  Logger::get("Probe").info("x");
  first.cancel();
  Logger::get("Probe").info("y");
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_FALSE(first.isActive());
}

TEST(Logger, ListenersMayLogWhileARecordIsDelivered) {
  std::vector<std::string> messages;
  auto subscription = Logger::subscribe([&](const LogRecord& r) {
    messages.push_back(r.message);
    // The inner record reaches this listener too; without the check on the text it would log again
    // without end. The text is stored before the nested call, which puts "outer" first.
    if (r.message == "outer") Logger::get("Inner").info("inner");
  });
  Logger::get("Outer").info("outer");
  EXPECT_EQ(messages, (std::vector<std::string>{"outer", "inner"}));
}

TEST(Logger, LoggersLevelsAndListenersArePerThread) {
  RecordSink sink;
  // This level would drop the worker's info record if the two threads shared a root.
  Logger::root().setLevel(LogLevel::SEVERE);
  Logger* mainLogger = &Logger::get("Shared");
  Logger* threadLogger = nullptr;
  std::vector<std::string> threadMessages;
  coretest::inFreshThread([&] {
    auto subscription =
        Logger::subscribe([&](const LogRecord& r) { threadMessages.push_back(r.message); });
    threadLogger = &Logger::get("Shared");
    threadLogger->info("worker info passes the worker's own default level");
  });
  // Only the addresses are compared; the worker's logger is not used once its thread has ended.
  EXPECT_NE(threadLogger, mainLogger);
  EXPECT_EQ(threadMessages.size(), 1u);
  EXPECT_TRUE(sink.records.empty()) << "a worker's records never reach this thread";
}

// A class that traces, as the system's classes do.
class TracerProbe : public VXTracerMixin {
 public:
  // Looked up at each call, so the probe uses the logger of the thread that calls it.
  Logger& logger() { return Logger::get("TracerProbe"); }
  // The names of these methods are part of the expected texts below, so renaming one changes a
  // test result.
  void traceBare() { trace(logger()); }
  void traceContext() { trace(logger(), {.context = "get_string"}); }
  void traceContextAndMessage() { trace(logger(), {.context = "set_option", .message = "a=b"}); }
  void traceMessage() { trace(logger(), {.message = "m"}); }
  void infoEmpty() { info(logger(), ""); }
  void finestMessage() { finest(logger(), "f"); }
  void errorMessage() { error(logger(), "e"); }
  // The mixin is called from inside the lambda, so the lambda is the caller and adds its own part
  // to the name.
  void fromLambda() {
    auto call = [this] { info(logger(), "in"); };
    call();
  }
};

TEST(VXTracerMixin, RecordTextIsTheCallerOrContextWithTheMessageInParentheses) {
  struct Case {
    const char* name;
    void (TracerProbe::*call)();
    std::string text;
    LogLevel level;
  };
  // A given context replaces the caller's name. Without a message there are no parentheses, while
  // an empty message given to info still gives "()".
  const Case cases[] = {
      {"bare trace names the caller", &TracerProbe::traceBare, "TracerProbe.traceBare",
       LogLevel::INFO},
      {"context alone", &TracerProbe::traceContext, "get_string", LogLevel::INFO},
      {"context and message", &TracerProbe::traceContextAndMessage, "set_option(a=b)",
       LogLevel::INFO},
      {"message only", &TracerProbe::traceMessage, "TracerProbe.traceMessage(m)", LogLevel::INFO},
      {"empty message keeps parentheses", &TracerProbe::infoEmpty, "TracerProbe.infoEmpty()",
       LogLevel::INFO},
      {"finest", &TracerProbe::finestMessage, "TracerProbe.finestMessage(f)", LogLevel::FINEST},
      {"error", &TracerProbe::errorMessage, "TracerProbe.errorMessage(e)", LogLevel::SEVERE},
      {"lambda names its method", &TracerProbe::fromLambda, "TracerProbe.fromLambda.<lambda>(in)",
       LogLevel::INFO},
  };
  TracerProbe probe;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSink sink;
    // Set again in each round, since the sink of the round before cleared it; without ALL the
    // FINEST row could be filtered out.
    Logger::root().setLevel(LogLevel::ALL);
    (probe.*c.call)();
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].message, c.text);
    EXPECT_EQ(sink.records[0].level, c.level);
    EXPECT_EQ(sink.records[0].loggerName, "TracerProbe");
  }
}

TEST(VXTracerMixin, OnlyErrorPassesAWarningRoot) {
  RecordSink sink;
  Logger::root().setLevel(LogLevel::WARNING);
  TracerProbe probe;
  probe.traceBare();
  probe.traceMessage();
  probe.infoEmpty();
  probe.finestMessage();
  probe.errorMessage();
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0].message, "TracerProbe.errorMessage(e)");
}

TEST(VXTracerMixin, FreeFunctionsNameThemselves) {
  RecordSink sink;
  VXTracerMixin::info(Logger::get("futureWrapper"), "x");
  ASSERT_EQ(sink.records.size(), 1u);
  // Only part of the text is checked, because GoogleTest turns the test into a method of a
  // generated class whose name contains this one.
  EXPECT_NE(sink.records[0].message.find("FreeFunctionsNameThemselves"), std::string::npos)
      << sink.records[0].message;
}

TEST(VXTracerMixin, ContextOfCompilerSignatures) {
  struct Case {
    const char* signature;
    const char* context;
  };
  // The result keeps the last class and the function, without return type, namespaces, template
  // arguments and parameters. For baz, which returns a function pointer, the name stands inside
  // the first parentheses, so cutting at the first "(" would lose it. The Sheet row has blanks,
  // commas and "::" inside template arguments, where they must not split the name.
  const Case cases[] = {
      {"void a::b::Foo<T>::bar(int) const [with T = int]", "Foo.bar"},
      {"a::b::Foo<int>::bar(int) const::<lambda(int)>", "Foo.bar.<lambda>"},
      {"static std::string (* a::b::Foo<T>::baz())(int) [with T = int; std::string = "
       "std::__cxx11::basic_string<char>]",
       "Foo.baz"},
      {"a::b::Foo<T>::operator int() [with T = int]", "Foo.operator int"},
      {"G::~G()", "G.~G"},
      {"void freefn()", "freefn"},
      {"std::vector<std::pair<int, int> > ns::Sheet::rows(const std::map<int, int>&)",
       "Sheet.rows"},
      {"", "<unknown>"},
      {"garbage", "<unknown>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    EXPECT_EQ(VXTracerMixin::contextOfFunctionName(c.signature), c.context);
  }
}

}  // namespace
