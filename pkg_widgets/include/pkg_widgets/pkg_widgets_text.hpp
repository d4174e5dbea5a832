#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pkg_state_management/vx_context.hpp"

// The controls package's own texts, in English and Dutch.
class PkgWidgetsText {
 public:
  virtual ~PkgWidgetsText() = default;

  // "About " / "Over " followed by the application's title.
  virtual std::string aboutTitle(const std::string& title) const = 0;
  virtual std::string clear() const = 0;
  virtual std::string versionInfoFailed() const = 0;
  // The package page's tooltip when no package server is set.
  virtual std::string noPackageServer() const = 0;

  // The text object provided above the context; throws vx::Exception when there is none.
  static std::shared_ptr<PkgWidgetsText> of(const VXContext& context);
};

class PkgWidgetsTextEn : public PkgWidgetsText {
 public:
  std::string aboutTitle(const std::string& title) const override { return "About " + title; }
  std::string clear() const override { return "Clear"; }
  std::string versionInfoFailed() const override { return "Could not fetch version info"; }
  std::string noPackageServer() const override { return "No package server set"; }
};

class PkgWidgetsTextNl : public PkgWidgetsText {
 public:
  std::string aboutTitle(const std::string& title) const override { return "Over " + title; }
  std::string clear() const override { return "Wissen"; }
  std::string versionInfoFailed() const override { return "Kan versie informatie niet ophalen"; }
  std::string noPackageServer() const override { return "Geen pakketserver ingesteld"; }
};

// The language code of a locale name such as "nl_NL", "nl-BE" or "en".
std::string languageCodeOf(std::string_view locale);

// A new English object for the language "en", a Dutch one for "nl"; throws vx::Exception for
// any other language.
std::shared_ptr<PkgWidgetsText> lookupPkgWidgetsText(std::string_view locale);

// Hands the root application the text object of a locale; constant, never reloads.
class PkgWidgetsTextDelegate {
 public:
  bool isSupported(std::string_view locale) const;
  std::shared_ptr<PkgWidgetsText> load(std::string_view locale) const {
    return lookupPkgWidgetsText(locale);
  }
  bool shouldReload(const PkgWidgetsTextDelegate&) const { return false; }
};
