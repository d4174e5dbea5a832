/*
 * Checks the path of a message from a worker to the page: the send operations put messages in a
 * queue or port, the decoder sorts them into log entries, breadcrumbs and bus events, and the bus
 * hands events to its listeners. The first tests run on one thread and read the queue by hand. The
 * ReplyPort and WorkerThread tests use a real second thread and a GLib context of their own, which
 * the test must iterate before anything is delivered. Errors that no one handles are caught
 * through the thread's uncaught-error handler.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pkg_simple_runner/send_port_extension.hpp"
#include "pkg_simple_runner/worker_message_decoder.hpp"

namespace {

// Gathers the decoder's output for one test. The callbacks capture `this` and the decoder is given
// `crumbs`, so the object has to stay where it was built, and `decoder` comes last because the
// members before it must exist first. `texts` is read through a callback at the time of use, which
// lets a test change the language after construction.
struct Decoded {
  std::vector<VXLogInfo> entries;
  std::vector<RunnerEvent> events;
  BreadCrumbList crumbs;
  const SimpleRunnerText* texts = &SimpleRunnerTextEn::instance();
  WorkerMessageDecoder decoder{
      {[this](VXLogInfo e) { entries.push_back(std::move(e)); }, [this] { entries.clear(); },
       [this](RunnerEvent e) { events.push_back(std::move(e)); }},
      crumbs,
      [this]() -> const SimpleRunnerText& { return *texts; }};
};

TEST(WorkerMessageDecoder, TextLinesTakeSeverityAndBoldFromTheErrorWord) {
  struct Case {
    const SimpleRunnerText* texts;
    std::string text;
    std::vector<std::pair<ErrorSeverity, bool>> expected;
  };
  // The error word marks its own line and the lines after it in the same message, not those
  // before: "Error: x\nsecond" gives two bold errors, while "first\nan Error here" starts with a
  // plain info line. A heading is bold without being an error. The word depends on the language,
  // so "Error: x" is plain info with the Dutch texts.
  const std::vector<Case> cases = {
      {&SimpleRunnerTextEn::instance(),
       "Error: x\nsecond",
       {{ErrorSeverity::error, true}, {ErrorSeverity::error, true}}},
      {&SimpleRunnerTextEn::instance(),
       "first\nan Error here",
       {{ErrorSeverity::info, false}, {ErrorSeverity::error, true}}},
      {&SimpleRunnerTextEn::instance(), "# heading", {{ErrorSeverity::info, true}}},
      {&SimpleRunnerTextNl::instance(), "Error: x", {{ErrorSeverity::info, false}}},
      {&SimpleRunnerTextNl::instance(), "Fout: x", {{ErrorSeverity::error, true}}},
  };
  for (const auto& c : cases) {
    Decoded d;
    d.texts = c.texts;
    d.decoder.onEvent(WorkerMessage(c.text));
    ASSERT_EQ(d.entries.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(d.entries[i].severity(), c.expected[i].first) << c.text << " line " << i;
      EXPECT_EQ(d.entries[i].bold(), c.expected[i].second) << c.text << " line " << i;
    }
  }
}

TEST(WorkerMessageDecoder, SevenBreadcrumbsFoldTheOldestIntoEllipsis) {
  Decoded d;
  for (int i = 1; i <= 6; ++i) d.decoder.onEvent(BreadCrumb{std::to_string(i)});
  EXPECT_EQ(d.crumbs.items().size(), 6u);
  EXPECT_EQ(d.crumbs.items().front().words, "1");
  d.decoder.onEvent(BreadCrumb{"7"});
  d.decoder.onEvent(BreadCrumb{"8"});
  std::vector<std::string> words;
  for (const auto& c : d.crumbs.items()) words.push_back(c.words);
  // The list stays at six items. After eight crumbs the words 1, 2 and 3 are gone, one "..."
  // stands in for them, and the last five follow; folding a second time adds no second ellipsis.
  EXPECT_EQ(words, (std::vector<std::string>{"...", "4", "5", "6", "7", "8"}));
  d.decoder.onEvent(ClearEvent{});
  EXPECT_TRUE(d.crumbs.items().empty());
}

TEST(WorkerMessageDecoder, ProgressAndExceptionsGoToTheBusNotThePanel) {
  Decoded d;
  d.decoder.onEvent(ProgressEvent{2, 5, false});
  d.decoder.onEvent(VXLogInfo(ErrorSeverity::warning, "w"));
  // The progress event adds no panel entry and the log line adds no bus event, so both counts are
  // one.
  EXPECT_EQ(d.entries.size(), 1u);
  ASSERT_EQ(d.events.size(), 1u);
  EXPECT_EQ(std::get<ProgressEvent>(d.events[0]), (ProgressEvent{2, 5, false}));
}

TEST(SendPortExtension, ExceptionsTravelAsEventsOtherThrowsAsErrorLines) {
  auto queue = std::make_shared<WorkerMessageQueue>();
  SendPort port(queue);
  SendPortExtension::sendException(port, std::make_exception_ptr(std::runtime_error("boom")));
  SendPortExtension::sendException(port, std::make_exception_ptr(std::string("a\nb")));
  auto messages = queue->takeAll();
  // The std::exception becomes a single event carrying its what() text, while the thrown string is
  // split at the newline into two lines: 1 + 2 = 3 messages.
  ASSERT_EQ(messages.size(), 3u);
  const auto& event = std::get<ExceptionEvent>(messages[0]);
  EXPECT_EQ(event.message, "boom");
  const auto entries = WorkerMessageDecoder::exceptionEntries(event);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].bold());
  for (int i : {1, 2}) {
    const auto& line = std::get<VXLogInfo>(messages[i]);
    EXPECT_EQ(line.severity(), ErrorSeverity::error);
    EXPECT_FALSE(line.bold());
    EXPECT_EQ(line.message(), i == 1 ? "a" : "b");
  }
}

TEST(SendPortExtension, SeveritiesAndBoldOfTheSendOperations) {
  auto queue = std::make_shared<WorkerMessageQueue>();
  SendPort port(queue);
  SendPortExtension::sendInfo(port, "i");
  SendPortExtension::sendWarning(port, "w");
  SendPortExtension::sendError(port, "e");
  SendPortExtension::sendError(port, "E", {.bold = true});
  const auto messages = queue->takeAll();
  // Warnings are bold without being asked; errors are bold only when the option says so.
  const std::vector<std::pair<ErrorSeverity, bool>> expected = {{ErrorSeverity::info, false},
                                                                {ErrorSeverity::warning, true},
                                                                {ErrorSeverity::error, false},
                                                                {ErrorSeverity::error, true}};
  ASSERT_EQ(messages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& e = std::get<VXLogInfo>(messages[i]);
    EXPECT_EQ(e.severity(), expected[i].first);
    EXPECT_EQ(e.bold(), expected[i].second);
  }
  // takeAll has already emptied the queue, so an empty result below means that the message sent
  // after close was dropped.
  queue->close();
  SendPortExtension::sendInfo(port, "late");
  EXPECT_TRUE(queue->takeAll().empty());
}

// The part before "_" or "-" decides, so nl_BE gets the Dutch texts whatever its region. A
// language without texts throws instead of falling back to English.
TEST(SimpleRunnerText, LookupByLanguageOnly) {
  EXPECT_FALSE(lookupSimpleRunnerText("en_US").isDutch());
  EXPECT_FALSE(lookupSimpleRunnerText("en-GB").isDutch());
  EXPECT_TRUE(lookupSimpleRunnerText("nl_BE").isDutch());
  EXPECT_THROW(lookupSimpleRunnerText("de_DE"), std::invalid_argument);
}

}  // namespace

#include <glib.h>

#include <thread>

#include "pkg_simple_runner/reply_port.hpp"

namespace {

TEST(ReplyPort, DeliversMessagesFromAnotherThreadInOrderOnItsContext) {
  // A context of its own keeps sources of the default context out of the loops below.
  GMainContext* context = g_main_context_new();
  std::vector<std::string> received;
  {
    ReplyPort port([&](const WorkerMessage& m) { received.push_back(std::get<std::string>(m)); },
                   context);
    const SendPort sender = port.sendPort();
    std::thread worker([sender] {
      for (int i = 0; i < 100; ++i) sender.send(std::to_string(i));
    });
    // Joining first puts all hundred sends before the first iteration, so the loop has to deliver
    // a backlog in its order.
    worker.join();
    while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
    port.close();
    // A sender copy may outlive the port's closing. The loop after the block would run a delivery
    // still left over, and the count of 100 shows there was none.
    sender.send(std::string("late"));
  }
  while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
  // The port was given this context, so it is destroyed at the end of the block before the
  // reference is dropped.
  g_main_context_unref(context);
  ASSERT_EQ(received.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(received[i], std::to_string(i));
}

}  // namespace

#include <chrono>

#include "pkg_core/async/future.hpp"
#include "pkg_simple_runner/runner_event_bus.hpp"
#include "pkg_simple_runner/worker_thread.hpp"

namespace {

// Errors of the program's own code go to the thread's uncaught-error handler (the crash report);
// the tests catch them there.
struct UncaughtErrors {
  std::vector<std::string> texts;
  UncaughtErrors() {
    vx::setUncaughtErrorHandler(
        [this](std::exception_ptr e) { texts.push_back(vx::exceptionText(e)); });
  }
  // The handler points at this object and must be taken off before `texts` goes. Declare the
  // object first in a test, so that it outlives what may still report.
  ~UncaughtErrors() { vx::setUncaughtErrorHandler(nullptr); }
};

TEST(RunnerEventBus, EveryListenerGetsTheEventWhenOneThrows) {
  UncaughtErrors uncaught;
  RunnerEventBus bus;
  std::vector<std::string> got;
  bus.on<ClearEvent>([&](const ClearEvent&) { got.push_back("first"); });
  bus.on<ClearEvent>(
      [&](const ClearEvent&) -> void { throw std::runtime_error("listener broke"); });
  bus.on<ClearEvent>([&](const ClearEvent&) { got.push_back("third"); });
  bus.fire(ClearEvent{});
  // Work may still wait in the microtask queue after fire returns, so the results are compared
  // after draining it.
  vx::drainMicrotasks();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(uncaught.texts, std::vector<std::string>{"listener broke"});
}

TEST(WorkerThread, UnobservedErrorsOfAJobReachThePostingThreadsHandler) {
  UncaughtErrors uncaught;
  GMainContext* context = g_main_context_new();
  // The loop below iterates this context alone, so it is made the thread's default before the
  // worker exists; the job's answer and the dropped error both have to arrive here.
  g_main_context_push_thread_default(context);
  bool answered = false;
  {
    WorkerThread worker;
    worker.post(
        [] {
          // A future that failed and was dropped on the worker, as a forgotten write would be.
          vx::Future<void>::error(std::make_exception_ptr(std::runtime_error("dropped on worker")));
        },
        [&](std::exception_ptr error) { answered = error == nullptr; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for both results, since the answer and the error may come in either order. The job
    // itself counts as successful: its error argument is null although a future failed inside it.
    while ((!answered || uncaught.texts.empty()) && std::chrono::steady_clock::now() < deadline) {
      g_main_context_iteration(context, TRUE);
    }
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  EXPECT_TRUE(answered);
  EXPECT_EQ(uncaught.texts, std::vector<std::string>{"dropped on worker"});
}

}  // namespace
