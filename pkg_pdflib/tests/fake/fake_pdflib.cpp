// A recording stand-in for the PDF library and the pCOS query library, for tests of the
// access layer. Every exported C function appends one line to the call log: its name and its
// arguments (handles as h or null, texts quoted, ints in decimal, doubles in shortest form).
// Answers are scripted: the exact call line is looked up first, then the function name alone;
// without a script a function answers 0 or the empty text. A scripted "!null" answers a null
// text (or handle), "!throw:<message>" throws std::runtime_error with that message.
#include <charconv>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#define KV_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

struct PDF_s {
  int unused;
};
struct PLOP_s {
  int unused;
};

namespace {

PDF_s gPdf;
PLOP_s gPlop;

struct State {
  std::mutex mutex;
  std::vector<std::string> calls;
  std::map<std::string, std::string> answers;
  std::deque<std::string> texts;  // keeps returned texts alive until the next reset
  std::string joined;
};

State& state() {
  static State s;
  return s;
}

void format(std::string& out, PDF_s* p) { out += p ? "h" : "null"; }
void format(std::string& out, PLOP_s* p) { out += p ? "h" : "null"; }
void format(std::string& out, const char* s) {
  if (s == nullptr) {
    out += "null";
  } else {
    out += '"';
    out += s;
    out += '"';
  }
}
void format(std::string& out, int i) { out += std::to_string(i); }
void format(std::string& out, int* p) { out += p ? "&int" : "null"; }
void format(std::string& out, double d) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
  out.append(buffer, end);
}

template <class Tuple>
std::string callLine(const char* name, const Tuple& args) {
  std::string line = name;
  line += '(';
  bool first = true;
  std::apply(
      [&](const auto&... a) { ((line += first ? "" : ", ", first = false, format(line, a)), ...); },
      args);
  line += ')';
  return line;
}

template <class R, class Tuple>
R call(const char* name, const Tuple& args) {
  std::string answer;
  bool scripted = false;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::string line = callLine(name, args);
    s.calls.push_back(line);
    auto it = s.answers.find(line);
    if (it == s.answers.end()) it = s.answers.find(name);
    if (it != s.answers.end()) {
      answer = it->second;
      scripted = true;
    }
  }
  if (scripted && answer.rfind("!throw:", 0) == 0) throw std::runtime_error(answer.substr(7));
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, PDF_s*>) {
    return answer == "!null" ? nullptr : &gPdf;
  } else if constexpr (std::is_same_v<R, PLOP_s*>) {
    return answer == "!null" ? nullptr : &gPlop;
  } else if constexpr (std::is_same_v<R, const char*>) {
    if (answer == "!null") return nullptr;
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.texts.push_back(answer);
    return s.texts.back().c_str();
  } else if constexpr (std::is_same_v<R, int>) {
    return scripted ? static_cast<int>(std::stoll(answer)) : 0;
  } else {
    return scripted ? std::stod(answer) : 0.0;
  }
}

}  // namespace

#define X(name, result, params, args) \
  KV_FAKE_EXPORT result name params { return call<result>(#name, std::make_tuple args); }
#define XO(name, result, params, args)
#include <pkg_pdflib/pdflib/native_functions.def>
#undef XO
#undef X

// Control of the fake, for the tests that load it.
KV_FAKE_EXPORT void kvfake_reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.calls.clear();
  s.answers.clear();
  s.texts.clear();
}

KV_FAKE_EXPORT void kvfake_answer(const char* key, const char* value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.answers[key] = value;
}

KV_FAKE_EXPORT const char* kvfake_log() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.joined.clear();
  for (const auto& line : s.calls) s.joined += line + "\n";
  return s.joined.c_str();
}
