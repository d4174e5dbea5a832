#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The overlay's four texts in one language.
struct FeedbackLocalizations {
  std::string submitButtonText;
  std::string feedbackDescriptionText;
  std::string draw;
  std::string navigate;

  bool operator==(const FeedbackLocalizations&) const = default;
};

// Loads the text set of a locale ("nl_NL", "zh_Hant_TW", "pt-BR"); country and script are
// ignored and English stands in for every language without a set.
class GlobalFeedbackLocalizationsDelegate {
 public:
  using DebugPrint = std::function<void(const std::string&)>;

  explicit GlobalFeedbackLocalizationsDelegate(DebugPrint debug = {});

  // Always true; an unknown language is noted on the debug output.
  bool isSupported(const std::string& locale) const;
  const FeedbackLocalizations& load(const std::string& locale) const;
  bool shouldReload() const { return false; }
  std::string toString() const { return "DefaultFeedbackLocalizations.delegate(en_EN)"; }

  // The language codes with a text set, in their fixed order.
  static const std::vector<std::pair<std::string, FeedbackLocalizations>>& translations();
  // The language code of a locale with deprecated codes replaced ("iw" gives "he").
  static std::string languageCode(const std::string& locale);

 private:
  static const FeedbackLocalizations* find(const std::string& code);
  DebugPrint debug_;
};
