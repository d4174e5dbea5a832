#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/controller/named_map.hpp"
#include "pkg_pdflib/pdi/pdi_block.hpp"
#include "pkg_pdflib/vo/media_box.hpp"
#include "pkg_pdflib/vo/pdf_media_info.hpp"

namespace pdflib::generator {

// The shared memory of one script's play: PDFlib handles of what the current document loaded,
// by the names that later tokens find them under. Handles are -1 for none.
class DictData {
 public:
  using Handle = std::int64_t;
  // A template's Blocks by block field name; shared so their maps outlive the reading document.
  using BlockMap = NamedMap<std::shared_ptr<PdiBlock>>;

  std::string basePath;
  Handle documentHandle = -1;
  MediaBox mediaBox;
  Handle blocksContainer = -1;
  Handle masterPageHandle = -1;
  Handle templatePageHandle = -1;
  std::vector<Handle> pocaContainers;
  NamedMap<Handle> pdiDocumentHandles;
  NamedMap<PdfMediaInfo> mediaInfos;
  NamedMap<Handle> mergePageHandles;
  NamedMap<Handle> masterpageHandles;
  NamedMap<Handle> templateHandles;
  NamedMap<Handle, Handle> templatePageDocuments;
  // The files of the master and template documents, by document handle, for reports of their pages.
  NamedMap<std::string, Handle> sourcePaths;
  NamedMap<Handle> spotColorHandles;
  NamedMap<Handle> imageHandles;
  NamedMap<Handle> graphicsHandles;
  NamedMap<Handle> fontHandles;
  NamedMap<std::string> fontEncodings;
  NamedMap<Handle> graphicsStateHandles;
  NamedMap<Handle> layerHandles;
  NamedMap<Handle> textflowHandles;
  NamedMap<NamedMap<std::string>> templateInfos;
  NamedMap<NamedMap<std::string>> templateBlockNames;
  NamedMap<BlockMap> templateBlocks;
  std::string stylesheet;

  // Forgets the document's state without calling PDFlib; keeps templatePageHandle and the
  // measured page boxes of merged files (mediaInfos).
  void clear();
};

}  // namespace pdflib::generator
