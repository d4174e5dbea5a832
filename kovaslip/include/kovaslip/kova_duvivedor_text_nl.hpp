/*
 * Supplies the Dutch wording for the same interface as the English class, with values inserted
 * where Dutch word order needs them. Whole sentences live here rather than in the callers, so a
 * new message needs an override in both languages before either class can be instantiated. Leads
 * keep their trailing space, since the text that follows is appended directly.
 */
#pragma once

#include "kovaslip/kova_duvivedor_text.hpp"

class KovaDuvivedorTextNl : public KovaDuvivedorText {
 public:
  static const KovaDuvivedorTextNl& instance();
  bool isDutch() const override { return true; }
  std::string projectRootLabel() const override { return "Project basis"; }
  std::string projectRootHint() const override { return "Selecteer project basis folder"; }
  std::string pakketVerdelingLabel() const override { return "Pakket verdeling"; }
  std::string pakketVerdelingHint() const override { return "Selecteer pakket verdeling"; }
  std::string selectedProjectRoot() const override { return "Project basis folder:: "; }
  std::string selectedPakketVerdeling() const override { return "Pakket verdeling: "; }
  std::string missingTsvFile() const override { return "Ontbrekend 'tsv' bestand voor: "; }
  std::string packingSlipFailed() const override { return "De pakbon is niet geschreven: "; }
  std::string stickerSheetFailed() const override { return "Het stickervel is niet geschreven: "; }
  std::string finishedFileMissing(const std::string& file) const override {
    return "het afgewerkte bestand " + file +
           " was verdwenen voordat het op zijn plaats kon; start de taak opnieuw";
  }
  // The reason is inserted as received, without translation, so it can appear in another language
  // inside the Dutch sentence. It stands in brackets to keep the sentence readable either way.
  std::string stickerDataUnreadable(const std::string& file,
                                    const std::string& reason) const override {
    return "de stickergegevens " + file + " konden niet worden teruggelezen (" + reason +
           "); controleer het bestand en start de taak opnieuw";
  }
  std::string folderUnreadable(const std::string& folder,
                               const std::string& reason) const override {
    return "de map " + folder + " kan niet worden gelezen (" + reason +
           "); geef jezelf leesrechten op die map of haal hem uit de projectmap, en start de taak "
           "opnieuw";
  }
  std::string notTaken() const override { return "Niet overgenomen: "; }
  std::string unsetCharacters(const std::string& store,
                              const std::string& characters) const override {
    // The escapes spell curly quotes around U+FFFD, the Unicode replacement character, so the
    // notice shows the mark itself and the literal does not depend on how this source file is
    // encoded.
    return "Filiaal " + store + ": geen lettertype van de pakbon en het stickervel heeft " +
           characters +
           "; ze worden gedrukt als \u201c\uFFFD\u201d. Controleer de spelling van "
           "de filiaalnaam.";
  }
};
