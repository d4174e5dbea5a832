#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

// The opaque objects of the two native libraries; only pointers to them cross.
struct PDF_s;
struct PLOP_s;

// A run of a text flow handed to the engine with its option list parsed, in the layout of the
// engine's PDF_textflow_option and PDF_textflow_run (pdf_engine_api.h).
struct PDF_textflow_option_s {
  const char* key;
  const char* value;  // nullptr: a key without a value
};
struct PDF_textflow_run_s {
  const PDF_textflow_option_s* options;  // nullptr: the list is `optlist`, or there is none
  int optioncount;
  const char* optlist;
  const char* text;
};

namespace pdflib {

// A call by name that the held binding does not offer (or no binding is held). Nothing reached
// the library.
class NoSuchOperationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The opened library does not export a symbol that was called.
class SymbolLookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every C function that any binding knows, in the order of its slots.
enum class NativeFunction : std::size_t {
#define X(name, result, params, args) name,
#include <pkg_pdflib/pdflib/native_functions.def>
#undef X
  count_
};

inline constexpr std::size_t kNativeFunctionCount =
    static_cast<std::size_t>(NativeFunction::count_);

// The function table of one library version: its name (the module name) and its functions.
struct NativeTable {
  const char* name;
  const NativeFunction* functions;
  std::size_t size;
};

// The binding of one opened library version: one operation per C function under the C name,
// arguments passed through in the C order. Symbols are looked up on the first call of each
// function; a failed lookup is not remembered. Ints cross as their low 32 bits and int
// results come back sign-extended; every other value passes unchanged (a null text pointer
// included: callers decode results themselves).
class NativeLibrary {
 public:
  // Looks a symbol up by its exact name; nullptr when the library does not export it, with
  // `error` set to the platform's words.
  using Lookup = std::function<void*(const char* name, std::string& error)>;

  NativeLibrary(const NativeTable& table, Lookup lookup);
  // A binding with no functions: every call fails with a no-such-operation error that ends in
  // `reason`.
  static NativeLibrary unbound(std::string reason);

  const char* tableName() const { return table_.name; }
  bool has(NativeFunction f) const { return member_[index(f)]; }
  // Whether `f` is in the table and the opened library exports it; never throws.
  bool offers(NativeFunction f);
  static const char* functionName(NativeFunction f);

#define X(name, result, params, args)                         \
  template <class... A>                                       \
  auto name(A... a) {                                         \
    return invoke<result params>(NativeFunction::name, a...); \
  }
#include <pkg_pdflib/pdflib/native_functions.def>
#undef X

 private:
  static constexpr std::size_t index(NativeFunction f) { return static_cast<std::size_t>(f); }

  void* resolve(NativeFunction f);
  [[noreturn]] void noSuchOperation(NativeFunction f) const;

  // Host ints are 64-bit: a C int result is widened with its sign.
  template <class R>
  using HostResult = std::conditional_t<std::is_same_v<R, int>, std::int64_t, R>;

  template <class Sig>
  struct Call;
  template <class R, class... P>
  struct Call<R(P...)> {
    template <class... A>
    static HostResult<R> run(void* address, A... a) {
      static_assert(sizeof...(A) == sizeof...(P), "wrong number of arguments");
      auto fn = reinterpret_cast<R (*)(P...)>(address);
      if constexpr (std::is_void_v<R>) {
        fn(static_cast<P>(a)...);
      } else {
        return static_cast<HostResult<R>>(fn(static_cast<P>(a)...));
      }
    }
  };

  template <class Sig, class... A>
  auto invoke(NativeFunction f, A... a) {
    if (!member_[index(f)]) noSuchOperation(f);
    return Call<Sig>::run(resolve(f), a...);
  }

  NativeTable table_;
  Lookup lookup_;
  std::string unboundReason_;
  std::array<bool, kNativeFunctionCount> member_{};
  // One slot per function, empty until its first successful lookup.
  std::array<void*, kNativeFunctionCount> slots_{};
};

}  // namespace pdflib
