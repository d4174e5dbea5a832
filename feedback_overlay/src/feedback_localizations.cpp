/*
 * Finds the overlay's texts for a locale by its language alone, in a built-in table. Both
 * isSupported and load reduce the locale with languageCode and search with find, so regional
 * variants share one set. An unknown language ends up with the English texts.
 */
#include "feedback_overlay/feedback_localizations.hpp"

#include <algorithm>
#include <cctype>
#include <map>

GlobalFeedbackLocalizationsDelegate::GlobalFeedbackLocalizationsDelegate(DebugPrint debug)
    : debug_(std::move(debug)) {}

const std::vector<std::pair<std::string, FeedbackLocalizations>>&
GlobalFeedbackLocalizationsDelegate::translations() {
  // English has to stay first, because load falls back to the front entry. The table is built on
  // first use and kept until the program ends, so references into it stay valid. The texts are
  // positional: each set needs the same order.
  static const std::vector<std::pair<std::string, FeedbackLocalizations>> sets = {
      {"en", {"Submit", "What's wrong?", "Draw", "Navigate"}},
      {"de", {"Abschicken", "Was können wir besser machen?", "Malen", "Navigieren"}},
      {"fr", {"Envoyer", "Expliquez-nous votre problème", "Dessiner", "Naviguer"}},
      {"ar", {"إرسال", "ما هي مشكلتك؟", "ارسم", "إنتقال"}},
      {"ru", {"Отправить", "Опишите проблему", "Рисование", "Навигация"}},
      {"sv", {"Skicka", "Vad är fel?", "Rita", "Navigera"}},
      {"uk", {"Відправити", "Опишіть проблему", "Малювання", "Навігація"}},
      {"tr", {"Gönder", "Sorun nedir?", "Çiz", "Gezin"}},
      {"zh", {"提交", "敬请留下您宝贵的意见和建议：", "涂鸦", "导航"}},
      {"pl", {"Wyślij", "Co poszło nie tak?", "Rysuj", "Nawiguj"}},
      {"pt", {"Enviar", "Qual o problema?", "Desenhar", "Navegar"}},
      {"ja", {"送信", "何がありましたか？", "描く", "ナビゲート"}},
      {"el", {"Υποβολή", "Τι πρόβλημα υπάρχει;", "Σχεδίαση", "Πλοήγηση"}},
      {"bg", {"Подчинение", "текст на описанието", "Нарисувай", "Навигиране"}},
      {"nl", {"Verzenden", "Wat is er mis?", "Tekenen", "Navigeren"}},
      {"es", {"Enviar", "¿Cuál es el problema?", "Dibujar", "Navegar"}},
      {"fa", {"تایید", "چه مشکلی پیش آمده ؟", "رسم", "پیمایش"}},
      {"bn", {"জমা দিন", "সমস্যার বিস্তারিত লিখুন", "আঁকুন", "নেভিগেট"}},
      {"he", {"שליחה", "מה הבעיה?", "ציור", "ניווט"}},
  };
  return sets;
}

std::string GlobalFeedbackLocalizationsDelegate::languageCode(const std::string& locale) {
  // Cuts at the first separator: pt_BR gives pt, de_DE.UTF-8 gives de. Without a separator the
  // whole string is kept.
  std::string code = locale.substr(0, locale.find_first_of("_-.@"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::map<std::string, std::string> deprecated = {
      {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}, {"tl", "fil"}};
  // A locale such as iw_IL is cut to iw and becomes he, which has a set. A replaced code need not
  // have one: in becomes id, which falls back to English.
  const auto it = deprecated.find(code);
  return it == deprecated.end() ? code : it->second;
}

const FeedbackLocalizations* GlobalFeedbackLocalizationsDelegate::find(const std::string& code) {
  for (const auto& [language, texts] : translations()) {
    if (language == code) return &texts;
  }
  return nullptr;
}

bool GlobalFeedbackLocalizationsDelegate::isSupported(const std::string& locale) const {
  // A missing language only causes a debug message, and only if a printer was given. The answer is
  // true either way, since load has texts for any locale.
  if (find(languageCode(locale)) == nullptr && debug_) {
    debug_("The locale " + locale + " is not supported, falling back to english translations");
  }
  return true;
}

const FeedbackLocalizations& GlobalFeedbackLocalizationsDelegate::load(
    const std::string& locale) const {
  const FeedbackLocalizations* texts = find(languageCode(locale));
  return texts != nullptr ? *texts : translations().front().second;
}
