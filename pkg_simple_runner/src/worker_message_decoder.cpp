/*
 * Sorts the messages of a worker by type and passes each on to a sink or to the bread crumbs.
 * Plain text is first cut into lines, and its wording decides which of them become errors. An
 * unset sink drops what was meant for it. The crumb list is held by reference and must outlive the
 * decoder.
 */
#include "pkg_simple_runner/worker_message_decoder.hpp"

#include <sstream>

namespace {

// One line break gives two lines, so a text that ends in a break yields a last empty line, and an
// empty text yields one empty line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

WorkerMessageDecoder::WorkerMessageDecoder(Sinks sinks, BreadCrumbList& crumbs,
                                           std::function<const SimpleRunnerText&()> texts)
    : sinks_(std::move(sinks)), crumbs_(crumbs), texts_(std::move(texts)) {}

void WorkerMessageDecoder::onEvent(const WorkerMessage& message) {
  std::visit(
      [this](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, std::string>) {
          onText(m);
        } else if constexpr (std::is_same_v<M, ClearEvent>) {
          if (sinks_.clearEntries) sinks_.clearEntries();
          // The crumbs are cleared even when no sink for the entries is set.
          crumbs_.clear();
        } else if constexpr (std::is_same_v<M, VXLogInfo>) {
          if (sinks_.addEntry) sinks_.addEntry(m);
        } else if constexpr (std::is_same_v<M, BreadCrumb>) {
          crumbs_.addCrumb(m);
        } else {
          // The remaining message types must convert to RunnerEvent; a new type that does not will
          // fail to compile here.
          if (sinks_.fire) sinks_.fire(RunnerEvent(m));
        }
      },
      message);
}

void WorkerMessageDecoder::onText(const std::string& text) {
  // Asked for at each text, so a change of language counts from the next message on.
  const std::string errorWord = texts_().isDutch() ? "Fout" : "Error";
  const bool wholeIsError = text.rfind(errorWord, 0) == 0;
  for (const auto& line : splitLines(text)) {
    // When the text starts with the error word, all its lines become errors, such as the "at y"
    // after "Error: x". Otherwise only lines that contain the word do. Case matters.
    const bool isError = wholeIsError || line.find(errorWord) != std::string::npos;
    const bool bold = isError || line.rfind("#", 0) == 0;
    if (sinks_.addEntry) {
      sinks_.addEntry(
          VXLogInfo(isError ? ErrorSeverity::error : ErrorSeverity::info, line, {.bold = bold}));
    }
  }
}

std::vector<VXLogInfo> WorkerMessageDecoder::exceptionEntries(const ExceptionEvent& event) {
  std::vector<VXLogInfo> entries;
  // Without an exception object only the message is logged, not in bold, and a stack trace is left
  // out.
  if (!event.error) {
    entries.emplace_back(ErrorSeverity::error, event.message);
    return entries;
  }
  entries.emplace_back(ErrorSeverity::error, event.message.empty() ? "--" : event.message,
                       VXLogInfo::Options{.bold = true});
  if (event.stackTrace) {
    for (const auto& line : splitLines(*event.stackTrace)) {
      if (!line.empty()) entries.emplace_back(ErrorSeverity::error, line);
    }
  }
  return entries;
}
