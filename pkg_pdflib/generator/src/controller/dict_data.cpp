/*
 * Sets the collected data back to an empty state: single handles to -1, the media box to its
 * default, the rest emptied. A field added to DictData needs its own line here, or its old value
 * outlives clear().
 */
#include "pkg_pdflib/generator/controller/dict_data.hpp"

namespace pdflib::generator {

void DictData::clear() {
  basePath.clear();
  documentHandle = -1;
  mediaBox = MediaBox();
  blocksContainer = -1;
  masterPageHandle = -1;
  pocaContainers.clear();
  pdiDocumentHandles.clear();
  mergePageHandles.clear();
  masterpageHandles.clear();
  templateHandles.clear();
  templatePageDocuments.clear();
  sourcePaths.clear();
  spotColorHandles.clear();
  imageHandles.clear();
  graphicsHandles.clear();
  fontHandles.clear();
  fontEncodings.clear();
  graphicsStateHandles.clear();
  layerHandles.clear();
  textflowHandles.clear();
  templateInfos.clear();
  templateBlockNames.clear();
  templateBlocks.clear();
  stylesheet.clear();
}

}  // namespace pdflib::generator
