#pragma once

#include <memory>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_state_management/vx_context.hpp"

// The locale package's own texts; it has none that the program reads yet.
class PkgLocaleText {
 public:
  virtual ~PkgLocaleText() = default;
  virtual std::string localeName() const = 0;
  // The texts provided above the context; vx::Exception when there are none.
  static std::shared_ptr<PkgLocaleText> of(const VXContext& context);
};

class PkgLocaleTextEn : public PkgLocaleText {
 public:
  std::string localeName() const override { return "en"; }
};

class PkgLocaleTextNl : public PkgLocaleText {
 public:
  std::string localeName() const override { return "nl"; }
};

// Loads the texts of a language: "en" and "nl" only (after mapping deprecated codes), at once,
// and never asks to be reloaded.
class PkgLocaleTextDelegate {
 public:
  bool isSupported(const std::string& language) const;
  // Fails with vx::UnsupportedError naming the locale for any other language.
  vx::Future<std::shared_ptr<PkgLocaleText>> load(const std::string& language) const;
  bool shouldReload() const { return false; }
};
