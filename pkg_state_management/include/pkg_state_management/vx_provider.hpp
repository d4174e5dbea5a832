#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "pkg_state_management/type_name.hpp"
#include "pkg_state_management/vx_change_notifier.hpp"
#include "pkg_state_management/vx_context.hpp"

template <class T>
struct VXProviderOptions {
  // Makes the value; runs once per provider, below the providers that precede it.
  std::function<std::shared_ptr<T>(const VXContext&)> create;
  std::function<void(const std::shared_ptr<T>&)> onCreated;
  // When true the provider disposes its value (a change notifier) when it leaves the tree.
  bool disposeValue = true;
};

struct VXMaybeOfOptions {
  // Whether the caller depends on the provider. Dependents re-read their values when they are
  // handed a new context (a replaced provider means a newly built subtree), so this only
  // documents the intent at the call site.
  bool depend = false;
};

// Provides one value of type T to everything built below it. The value is created on the first
// mount and kept for the provider's life, however often the provider is mounted again.
class VXProvider {
 public:
  template <class T>
  static std::shared_ptr<VXProvider> make(VXProviderOptions<T> options) {
    auto p = std::shared_ptr<VXProvider>(new VXProvider(std::type_index(typeid(T))));
    p->create_ = [create = std::move(options.create)](const VXContext& ctx) {
      return std::static_pointer_cast<void>(create(ctx));
    };
    if (options.onCreated) {
      p->onCreated_ = [onCreated = std::move(options.onCreated)](const std::shared_ptr<void>& v) {
        onCreated(std::static_pointer_cast<T>(v));
      };
    }
    p->disposeValue_ = options.disposeValue;
    p->asNotifier_ = [](const std::shared_ptr<void>& v) -> VXChangeNotifier* {
      if constexpr (std::is_base_of_v<VXChangeNotifier, T>) {
        return static_cast<T*>(v.get());
      } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<VXChangeNotifier*>(static_cast<T*>(v.get()));
      } else {
        return nullptr;
      }
    };
    return p;
  }

  // The context below this provider: `parent` with the provided value on top.
  VXContext mount(const VXContext& parent);
  // Leaving the tree: disposes the value when the provider owns it.
  void dispose();

  std::type_index type() const { return type_; }
  bool isCreated() const { return created_; }
  const std::shared_ptr<void>& value() const { return value_; }

  // The nearest value provided as exactly T, without depending on it. Throws vx::Exception
  // ("Provider T not found.") when there is none.
  template <class T>
  static std::shared_ptr<T> of(const VXContext& context) {
    VXContext::Found found = context.find(std::type_index(typeid(T)));
    if (!found.exists) throwNotFound(vx::typeName<T>());
    return std::static_pointer_cast<T>(found.value);
  }

  // The same lookup; nothing when no provider of exactly T is above the context.
  template <class T>
  static std::shared_ptr<T> maybeOf(const VXContext& context, VXMaybeOfOptions = {}) {
    return std::static_pointer_cast<T>(context.find(std::type_index(typeid(T))).value);
  }

 private:
  explicit VXProvider(std::type_index type) : type_(type) {}
  [[noreturn]] static void throwNotFound(const std::string& name);

  std::type_index type_;
  std::function<std::shared_ptr<void>(const VXContext&)> create_;
  std::function<void(const std::shared_ptr<void>&)> onCreated_;
  std::function<VXChangeNotifier*(const std::shared_ptr<void>&)> asNotifier_;
  bool disposeValue_ = true;
  bool created_ = false;
  bool disposed_ = false;
  std::shared_ptr<void> value_;
};

namespace ReadContext {

[[noreturn]] void throwWatchNotFound(const std::string& name);

// The nearest value provided as exactly T, as a dependency of the caller. Throws vx::Exception
// ("Provider not found: T") when no provider of T is above the context; a provider whose value
// is absent gives nullptr.
template <class T>
std::shared_ptr<T> watch(const VXContext& context) {
  VXContext::Found found = context.find(std::type_index(typeid(T)));
  if (!found.exists) [[unlikely]] {
    throwWatchNotFound(vx::typeName<T>());
  }
  return std::static_pointer_cast<T>(found.value);
}

}  // namespace ReadContext
