// Files made to exhaust the engine: images that claim huge sizes or end early, imported PDFs
// with a page tree of a million references or a page whose content inflates to gigabytes. Each
// load ends in an error naming the file, within a memory bound measured in a child process.
#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "engine_test_support.hpp"
#include "kvtest/child_run.hpp"
#include "media_fixtures.hpp"

namespace engine_test {
namespace {

constexpr long kPeakBoundKiB = 300 * 1024;

void appendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  out += body;
  appendBigEndian(out, static_cast<std::uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// A PNG of a few dozen bytes whose header claims width x height RGBA pixels.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string header;
  appendBigEndian(header, width);
  appendBigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  appendChunk(png, "IEND", "");
  return png;
}

// `size` zero bytes deflated, made a megabyte at a time.
std::string deflatedZeros(std::size_t size) {
  z_stream z{};
  deflateInit(&z, 1);
  const std::string chunk(1 << 20, '\0');
  std::string out;
  std::string buffer(1 << 16, '\0');
  for (std::size_t done = 0; done < size; done += chunk.size()) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(chunk.size());
    const int flush = done + chunk.size() >= size ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer.data());
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      out.append(buffer.data(), buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
  }
  deflateEnd(&z);
  return out;
}

// A PDF of the given objects (numbered from 1, the first the catalog) with a valid xref table.
std::string pdfOf(const std::vector<std::string>& objects) {
  std::string out = "%PDF-1.7\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// A million times "3 0 R ", the kids of a page tree node.
std::string millionReferencesToObject3() {
  std::string kids;
  kids.reserve(6'000'000);
  for (int i = 0; i < 1'000'000; ++i) kids += "3 0 R ";
  return kids;
}

std::string millionReferencesToOnePage() {
  const std::string kids = millionReferencesToObject3();
  return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [" + kids + "] /Count 1000000 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>"});
}

// Kids arrays that qpdf would take seconds to parse: a million references to one inner node, and
// the kids of a page tree in an object stream, a small file that unpacks to megabytes of them.
std::string millionReferencesToOneNode() {
  const std::string kids = millionReferencesToObject3();
  return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [" + kids + "] /Count 1 >>",
                "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 100] >>"});
}

std::string kidsInAnObjectStream() {
  std::string kids;
  for (int i = 0; i < 150'000; ++i) kids += "3 0 R ";
  const std::string plain = pdfOf({"<< /Type /Catalog /Pages 2 0 R >>",
                                   "<< /Type /Pages /Kids [" + kids + "] /Count 150000 >>",
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>"});
  QPDF pdf;
  pdf.processMemoryFile("kids", plain.data(), plain.size());
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

std::string pageWithInflateBomb() {
  const std::string bomb = deflatedZeros(std::size_t{256} << 20);
  return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
                "<< /Length " + std::to_string(bomb.size()) + " /Filter /FlateDecode >>\nstream\n" +
                    bomb + "\nendstream"});
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class HostileInputTest : public EngineTest {
 protected:
  // Runs `load` on a fresh engine in a child with errorpolicy=return; answers the engine's
  // error message (or "ok") and checks the memory bound.
  std::string failureOf(const std::function<void(PDF*)>& load) {
    const auto outcome = kvtest::runInChild([&] {
      PDF_set_option(p, "errorpolicy=return");
      load(p);
      const std::string message = PDF_get_errmsg(p);
      if (!message.empty()) throw std::runtime_error(message);
    });
    EXPECT_FALSE(outcome.crashed);
    if (kvtest::kChildMemoryMeasurable) {
      EXPECT_LT(outcome.peakKiB, kPeakBoundKiB) << outcome.message;
    }
    return outcome.message;
  }
};

TEST_F(HostileInputTest, ImagesBeyondTheLimitsOrDamagedAreRefusedNamingTheFile) {
  writeFile(file("huge.png"), pngClaiming(100000, 100000));
  writeFile(file("large.png"), pngClaiming(20000, 20000));
  writeJpeg(file("whole.jpg"), 64, 64, [](int x, int y) {
    return Rgba{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 0, 255};
  });
  std::string jpeg = kvtest::readFile(file("whole.jpg"));
  writeFile(file("truncated.jpg"), jpeg.substr(0, jpeg.size() / 2));
  struct Case {
    const char* file;
    const char* expected;
  };
  for (const Case& c : {Case{"huge.png", "claims 100000 x 100000 pixels, more than the limit"},
                        Case{"large.png", "claims 20000 x 20000 pixels, more than the limit"},
                        Case{"truncated.jpg", "Cannot read JPEG image"}}) {
    SCOPED_TRACE(c.file);
    const std::string path = file(c.file).string();
    const std::string message = failureOf([&](PDF* q) {
      PDF_begin_document(q, file("out.pdf").c_str(), 0, "");
      PDF_load_image(q, "auto", path.c_str(), 0, "");
    });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  // The whole file still loads.
  EXPECT_EQ(failureOf([&](PDF* q) {
              PDF_begin_document(q, file("out.pdf").c_str(), 0, "");
              PDF_load_image(q, "auto", file("whole.jpg").c_str(), 0, "");
            }),
            "ok");
}

TEST_F(HostileInputTest, ImportedDocumentsBeyondTheLimitsAreRefusedNamingTheFile) {
  // Each page tree is refused before qpdf parses its kids: the child's processor time is capped
  // below the seconds that took.
  struct Tree {
    const char* file;
    std::string bytes;
    const char* expected;
  };
  const std::vector<Tree> trees = {
      {"million.pdf", millionReferencesToOnePage(), "page tree object of more than 400000 tokens"},
      {"node.pdf", millionReferencesToOneNode(), "page tree object of more than 400000 tokens"},
      {"stream.pdf", kidsInAnObjectStream(), "page tree object of more than 400000 tokens"},
  };
  for (const Tree& tree : trees) {
    SCOPED_TRACE(tree.file);
    const std::string path = file(tree.file).string();
    writeFile(path, tree.bytes);
    const std::string message = failureOf([&](PDF* q) {
      rlimit cpu{3, 3};
      setrlimit(RLIMIT_CPU, &cpu);
      PDF_open_pdi_document(q, path.c_str(), 0, "");
    });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(tree.expected), std::string::npos) << message;
  }
  EXPECT_LT(std::filesystem::file_size(file("stream.pdf")), 64u * 1024);

  writeFile(file("bomb.pdf"), pageWithInflateBomb());
  std::string message;

  const std::string bomb = file("bomb.pdf").string();
  const std::filesystem::path out = file("out.pdf");
  message = failureOf([&](PDF* q) {
    PDF_begin_document(q, out.c_str(), 0, "");
    const int doc = PDF_open_pdi_document(q, bomb.c_str(), 0, "");
    PDF_open_pdi_page(q, doc, 1, "");
  });
  EXPECT_NE(message.find(bomb), std::string::npos) << message;
  EXPECT_NE(message.find("unpacks to more than"), std::string::npos) << message;
}

}  // namespace
}  // namespace engine_test
