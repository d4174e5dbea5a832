/*
 * Supplies the English wording behind the KovaDuvivedorText interface, so callers can work through
 * the base type. Some texts are fixed labels and leads; others are built around values the caller
 * passes in. Leads end in a colon and a space, and the failure messages start in lower case,
 * because the two are joined into one sentence. The class adds no fields, so one object can serve
 * many callers.
 */
#pragma once

#include "kovaslip/kova_duvivedor_text.hpp"

class KovaDuvivedorTextEn : public KovaDuvivedorText {
 public:
  static const KovaDuvivedorTextEn& instance();
  bool isDutch() const override { return false; }
  std::string projectRootLabel() const override { return "Project root"; }
  std::string projectRootHint() const override { return "Select project root folder"; }
  std::string pakketVerdelingLabel() const override { return "Package distribution"; }
  std::string pakketVerdelingHint() const override { return "Select package distribution"; }
  std::string selectedProjectRoot() const override { return "Selected project root folder: "; }
  std::string selectedPakketVerdeling() const override { return "Selected package distribution: "; }
  std::string missingTsvFile() const override { return "Missing 'tsv' file for: "; }
  std::string packingSlipFailed() const override { return "The packing slip was not written: "; }
  std::string stickerSheetFailed() const override { return "The sticker sheet was not written: "; }
  // Continues packingSlipFailed(): with "a.pdf" the joined text reads "The packing slip was not
  // written: the finished file a.pdf was gone before it could be put in place; run the job again".
  // A capital or a full stop here would break that sentence.
  std::string finishedFileMissing(const std::string& file) const override {
    return "the finished file " + file +
           " was gone before it could be put in place; run the job again";
  }
  std::string stickerDataUnreadable(const std::string& file,
                                    const std::string& reason) const override {
    return "the sticker data " + file + " could not be read back (" + reason +
           "); check the file and run the job again";
  }
  std::string folderUnreadable(const std::string& folder,
                               const std::string& reason) const override {
    return "the folder " + folder + " cannot be read (" + reason +
           "); give yourself permission to read it or move it out of the project folder, and run "
           "the job again";
  }
  std::string notTaken() const override { return "Not taken: "; }
  std::string unsetCharacters(const std::string& store,
                              const std::string& characters) const override {
    return "Store " + store + ": no font of the packing slip and the sticker sheet has " +
           characters + "; they print as \u201c\uFFFD\u201d. Check the spelling of the store name.";
  }
};
