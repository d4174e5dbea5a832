/*
 * Picks the set of user-facing wordings that belongs to a locale and turns system error numbers
 * into a reason and a remedy in that language. Each language is one constant object, built on
 * first use and handed out by reference, so callers do not own it. The remedy and systemReason
 * switches cover the same nine error numbers in English and in Dutch, and an added number needs
 * its wording in all four. Other numbers fall back to the system's own message and to the general
 * advice of makeWritable.
 */
#include "pkg_simple_runner/simple_runner_text.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "pkg_simple_runner/locale_language.hpp"
#include "pkg_state_management/vx_provider.hpp"

const SimpleRunnerText& SimpleRunnerText::of(const VXContext& context) {
  return *VXProvider::of<SimpleRunnerText>(context);
}

const SimpleRunnerTextEn& SimpleRunnerTextEn::instance() {
  // A static local is initialised once, even when several threads make the first call together,
  // and the reference stays valid until the program exits.
  static const SimpleRunnerTextEn texts;
  return texts;
}

const SimpleRunnerTextNl& SimpleRunnerTextNl::instance() {
  static const SimpleRunnerTextNl texts;
  return texts;
}

const SimpleRunnerText& lookupSimpleRunnerText(const std::string& locale) {
  const std::string language = LocaleLanguage::languageCode(locale);
  // Only the code taken out of the locale is compared, while the exception quotes the locale as it
  // was given. A language without a wording throws, so a caller that must not fail maps it to en
  // or nl first.
  if (language == "en") return SimpleRunnerTextEn::instance();
  if (language == "nl") return SimpleRunnerTextNl::instance();
  throw std::invalid_argument("SimpleRunnerText: unsupported locale \"" + locale +
                              "\"; supported are en and nl.");
}

namespace {

// The system's own words, without the capital it starts a sentence with.
std::string lowered(std::string text) {
  // Only an ASCII capital changes: "Permission denied" becomes "permission denied", while a text
  // that starts with another character, or is empty, comes back as it was.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace

std::string SimpleRunnerTextEn::remedy(int code) const {
  switch (code) {
    case EISDIR:
      return "Remove or rename the folder that stands in its place.";
    case ENOSPC:
    case EDQUOT:
    // Three different causes share this remedy; systemReason tells them apart.
    case EFBIG:
      return "Make room on the disk.";
    case EROFS:
      return "Choose a folder on a disk that can be written.";
    case ENOENT:
    case ENOTDIR:
      return "Make sure its folder exists.";
    case EACCES:
    case EPERM:
      return "Make sure the file and its folder can be written.";
    default:
      // Code 0, for an error that carried no number, ends up here as well.
      return makeWritable();
  }
}

std::string SimpleRunnerTextEn::systemReason(int code, const std::string& fallback) const {
  switch (code) {
    case EACCES:
    case EPERM:
      return "no permission to write or read it";
    case EISDIR:
      return "it is a folder";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case ENOENT:
      return "its folder does not exist";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the disk is read-only";
    case EFBIG:
      return "the file is too large";
    default:
      // The system's text for 0 describes success, so without a number the caller's fallback words
      // are used. An empty fallback gives an empty reason.
      return code != 0 ? lowered(std::strerror(code)) : lowered(fallback);
  }
}

std::string SimpleRunnerTextNl::remedy(int code) const {
  switch (code) {
    case EISDIR:
      return "Verwijder de map die op die plaats staat of geef ze een andere naam.";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Maak ruimte op de schijf.";
    case EROFS:
      return "Kies een map op een schijf die beschreven kan worden.";
    case ENOENT:
    case ENOTDIR:
      return "Zorg dat de map ervan bestaat.";
    case EACCES:
    case EPERM:
      return "Zorg dat het bestand en de map ervan beschreven kunnen worden.";
    default:
      return makeWritable();
  }
}

std::string SimpleRunnerTextNl::systemReason(int code, const std::string& fallback) const {
  switch (code) {
    case EACCES:
    case EPERM:
      return "geen toestemming om het te schrijven of te lezen";
    case EISDIR:
      return "het is een map";
    case ENOTDIR:
      return "een deel van het pad is geen map";
    case ENOENT:
      return "de map ervan bestaat niet";
    case ENOSPC:
      return "de schijf is vol";
    case EDQUOT:
      return "het schijfquotum is op";
    case EROFS:
      return "de schijf is alleen-lezen";
    case EFBIG:
      return "het bestand is te groot";
    default:
      // A number without a Dutch phrase gets the C library's words, whose language follows the
      // process locale and not this class.
      return code != 0 ? lowered(std::strerror(code)) : lowered(fallback);
  }
}
