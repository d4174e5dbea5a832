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
  std::string notTaken() const override { return "Niet overgenomen: "; }
};
