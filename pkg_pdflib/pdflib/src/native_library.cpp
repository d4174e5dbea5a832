/*
 * Binds the functions of one library version by name, on demand: a table says which functions the
 * version has, a lookup turns a name into an address, and the address found is kept in a slot.
 * `resolve` throws when the lookup fails, while `offers` only answers.
 */
#include <pkg_pdflib/pdflib/native_library.hpp>
#include <utility>

namespace pdflib {

namespace {

// `functionName` reads this array by the enum's index, so the names must keep the enumerators'
// order.
constexpr const char* kNames[] = {
#define X(name, result, params, args) #name,
#include <pkg_pdflib/pdflib/native_functions.def>
#undef X
};

}  // namespace

NativeLibrary::NativeLibrary(const NativeTable& table, Lookup lookup)
    : table_(table), lookup_(std::move(lookup)) {
  for (std::size_t i = 0; i < table.size; ++i) member_[index(table.functions[i])] = true;
}

NativeLibrary NativeLibrary::unbound(std::string reason) {
  NativeLibrary library(NativeTable{"none", nullptr, 0}, nullptr);
  library.unboundReason_ = std::move(reason);
  return library;
}

const char* NativeLibrary::functionName(NativeFunction f) { return kNames[index(f)]; }

void* NativeLibrary::resolve(NativeFunction f) {
  void*& slot = slots_[index(f)];
  if (slot == nullptr) {
    std::string error;
    void* address = lookup_(functionName(f), error);
    if (address == nullptr) {
      throw SymbolLookupError("Failed to lookup symbol '" + std::string(functionName(f)) +
                              "': " + (error.empty() ? "not found" : error));
    }
    slot = address;
  }
  return slot;
}

bool NativeLibrary::offers(NativeFunction f) {
  if (!member_[index(f)] || !lookup_) return false;
  void*& slot = slots_[index(f)];
  // A failed lookup leaves the slot null, so the next question or call looks the name up again.
  if (slot == nullptr) {
    std::string error;
    slot = lookup_(functionName(f), error);
  }
  return slot != nullptr;
}

void NativeLibrary::noSuchOperation(NativeFunction f) const {
  std::string message = "No such operation: " + std::string(functionName(f));
  if (!unboundReason_.empty()) {
    message += " (" + unboundReason_ + ")";
  } else {
    message += " is not part of " + std::string(table_.name);
  }
  throw NoSuchOperationError(message);
}

}  // namespace pdflib
