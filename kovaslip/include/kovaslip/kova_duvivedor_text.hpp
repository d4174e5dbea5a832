#pragma once

#include <string>

class VXContext;

// The application's language-dependent texts.
class KovaDuvivedorText {
 public:
  virtual ~KovaDuvivedorText() = default;
  // The texts provided in the context; throws when none is provided.
  static const KovaDuvivedorText& of(const VXContext& context);

  virtual bool isDutch() const = 0;
  virtual std::string projectRootLabel() const = 0;
  virtual std::string projectRootHint() const = 0;
  virtual std::string pakketVerdelingLabel() const = 0;
  virtual std::string pakketVerdelingHint() const = 0;
  virtual std::string selectedProjectRoot() const = 0;
  virtual std::string selectedPakketVerdeling() const = 0;
  virtual std::string missingTsvFile() const = 0;
  // Lead the failure text of a packing slip or a sticker sheet that was not written.
  virtual std::string packingSlipFailed() const = 0;
  virtual std::string stickerSheetFailed() const = 0;
  // Follow that lead: the finished PDF vanished before it took its final name, or the sticker
  // data file just written could not be read back (with the reader's reason).
  virtual std::string finishedFileMissing(const std::string& file) const = 0;
  virtual std::string stickerDataUnreadable(const std::string& file,
                                            const std::string& reason) const = 0;
  // A store whose name holds characters (as UnsetCharacters::of lists them) that no carried font
  // draws: they print as a replacement mark.
  virtual std::string unsetCharacters(const std::string& store,
                                      const std::string& characters) const = 0;
  // A folder of the project root that cannot be listed, with the system's reason.
  virtual std::string folderUnreadable(const std::string& folder,
                                       const std::string& reason) const = 0;
  // Leads the notice of a choice in the form that was refused.
  virtual std::string notTaken() const = 0;
};

// "en" gives English, "nl" Dutch (region ignored); other languages throw std::invalid_argument.
const KovaDuvivedorText& lookupKovaDuvivedorText(const std::string& locale);
