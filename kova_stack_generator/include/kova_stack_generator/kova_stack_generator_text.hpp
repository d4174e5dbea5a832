#pragma once

#include <string>

class VXContext;

// The route-list package's language-dependent texts.
class KovaStackGeneratorText {
 public:
  virtual ~KovaStackGeneratorText() = default;
  // The texts provided in the context; throws when none is provided.
  static const KovaStackGeneratorText& of(const VXContext& context);

  virtual bool isDutch() const = 0;
  virtual std::string rittenlijstLabel() const = 0;
  virtual std::string rittenlijstHint() const = 0;
};

class KovaStackGeneratorTextEn : public KovaStackGeneratorText {
 public:
  static const KovaStackGeneratorTextEn& instance();
  bool isDutch() const override { return false; }
  std::string rittenlijstLabel() const override { return "Delivery list"; }
  std::string rittenlijstHint() const override { return "Select delivery list"; }
};

class KovaStackGeneratorTextNl : public KovaStackGeneratorText {
 public:
  static const KovaStackGeneratorTextNl& instance();
  bool isDutch() const override { return true; }
  std::string rittenlijstLabel() const override { return "Rittenlijst"; }
  std::string rittenlijstHint() const override { return "Selecteer rittenlijst"; }
};

// "en" gives English, "nl" Dutch (region ignored); other languages throw std::invalid_argument.
const KovaStackGeneratorText& lookupKovaStackGeneratorText(const std::string& locale);
