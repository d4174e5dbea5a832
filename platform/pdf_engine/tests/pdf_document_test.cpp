#include "pdf_document.hpp"

#include <gtest/gtest.h>

#include <kvtest/temp_dir.hpp>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <string>
#include <vector>

namespace pdf_engine {
namespace {

// Page contents of very different sizes, so that workers finish them out of order.
std::vector<std::string> pageContents(int count) {
  std::vector<std::string> contents;
  for (int i = 0; i < count; ++i) {
    std::string content = "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET\n";
    const int lines = i % 6 == 0 ? 20000 : i % 3;
    for (int line = 0; line < lines; ++line) {
      content += std::to_string(line * 7 % 541) + " " + std::to_string(i) + " m 300 400 l S\n";
    }
    contents.push_back(content);
  }
  return contents;
}

std::string writeDocument(unsigned flateWorkers, const std::vector<std::string>& contents,
                          const std::filesystem::path& file) {
  PdfDocument document(flateWorkers);
  for (const std::string& content : contents) {
    QPDFObjectHandle page = document.appendPage();
    page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 595 842]"));
    page.replaceKey("/Contents", document.contentStream(content));
  }
  WriteSettings settings;
  settings.linearize = true;
  settings.deterministic = true;
  document.write(file.string(), settings, 1700000000);
  return kvtest::readFile(file);
}

// Compressed on the caller's thread as each page ends, or on workers while later pages are laid
// out: more pages than may wait, the file the same to the byte and every page its own contents.
TEST(PdfDocument, PageContentsComeOutTheSameOnOneCoreAsOnSeveral) {
  kvtest::TempDir folder("pdf_document");
  const std::vector<std::string> contents = pageContents(70);
  const std::string oneCore = writeDocument(0, contents, folder / "one.pdf");
  for (unsigned workers : {1u, 4u, 7u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    EXPECT_EQ(writeDocument(workers, contents, folder / "several.pdf"), oneCore);
  }
  QPDF reader;
  reader.processFile((folder / "one.pdf").c_str());
  std::vector<QPDFObjectHandle> pages = reader.getAllPages();
  ASSERT_EQ(pages.size(), contents.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    QPDFObjectHandle stream = pages[i].getKey("/Contents");
    ASSERT_TRUE(stream.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode")) << i;
    std::shared_ptr<Buffer> data = stream.getStreamData();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
              contents[i])
        << "page " << i + 1;
  }
}

}  // namespace
}  // namespace pdf_engine
