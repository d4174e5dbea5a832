// Documents and pages as third-party readers see them.
#include <cstdlib>
#include <fstream>
#include <qpdf/QPDF.hh>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

// Adds one helper to the shared fixture, which gives each test its own engine and temporary
// folder. The tests drive the engine through its C calls, then judge the result from outside: by
// the output of qpdf, pdfinfo and pdftotext, by the QPDF library, or by comparing bytes.
class DocumentTest : public EngineTest {
 protected:
  // A document of `pages` empty A4 pages.
  std::filesystem::path writeA4(const std::string& name, const std::string& options, int pages) {
    std::filesystem::path pdf = file(name);
    // A result other than 1 is only recorded here and the page calls still run, because EXPECT
    // does not leave the function.
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, options.c_str()), 1);
    for (int i = 0; i < pages; ++i) {
      PDF_begin_page_ext(p, 595, 842, "");
      PDF_end_page_ext(p, "");
    }
    PDF_end_document(p, "");
    return pdf;
  }
};

TEST_F(DocumentTest, WritesACleanPdfWithPageCountSizeAndVersion) {
  std::filesystem::path pdf = writeA4("plain.pdf", "compatibility=1.7", 3);
  CommandResult check = run("qpdf --check " + quote(pdf));
  // run() captures stderr as well, so a failure prints what qpdf itself complained about.
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos);
  std::string info = run("pdfinfo " + quote(pdf)).output;
  // The column padding of pdfinfo is part of the expected text here and below, so the spaces must
  // stay exactly as the tool prints them.
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("PDF version:     1.7"), std::string::npos) << info;
  EXPECT_NE(info.find("Optimized:       no"), std::string::npos) << info;
}

// The open files of this process whose target names `folder`, as their links read.
std::vector<std::string> openFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  // Linux lists one symbolic link per open descriptor here. The iterator's own descriptor is among
  // them, but its target lies outside `folder`.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The error_code overload keeps a link that can no longer be read from throwing; such an entry
    // is skipped below.
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    // rfind with position 0 is a prefix test. The added slash keeps a sibling such as "scratch2"
    // from counting as "scratch". An unlinked file still matches, since the kernel puts its "
    // (deleted)" mark at the end of the target.
    if (!error && target.rfind(folder.string() + "/", 0) == 0) found.push_back(target);
  }
  return found;
}

// Page contents wait for the write in a scratch file of the temporary folder that is gone from
// it from the start, so nothing stays behind; a temporary folder that cannot take them leaves
// them in memory, and the file comes out byte for byte the same either way.
TEST_F(DocumentTest, PageContentsWaitInAnUnlinkedScratchFileOrInMemory) {
  const char* before = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned. Afterwards `before` serves
  // only to tell whether the variable was set at all.
  const std::string kept = before ? before : "";
  const std::filesystem::path scratch = file("scratch");
  std::filesystem::create_directory(scratch);
  // Builds the same 40 pages with TMPDIR pointing at `temporary`, and answers the bytes of the PDF
  // together with the files of that folder that were open midway.
  const auto write = [&](const std::string& name, const std::filesystem::path& temporary) {
    setenv("TMPDIR", temporary.c_str(), 1);
    const std::filesystem::path pdf = file(name);
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, "linearize=true"), 1);
    const int font = loadSans();
    std::vector<std::string> midway;
    for (int i = 0; i < 40; ++i) {
      PDF_begin_page_ext(p, 595, 842, "");
      PDF_setfont(p, font, 12);
      PDF_show_xy(p, ("Page " + std::to_string(i + 1)).c_str(), 72, 700);
      PDF_end_page_ext(p, "");
      // At i == 20, 21 pages have ended and 19 are still to come, so the contents of finished
      // pages are waiting while the document is open.
      if (i == 20) midway = openFilesIn(temporary);
    }
    // Checked before the document ends: the scratch file may be held open by now, yet the folder
    // must list nothing.
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    PDF_end_document(p, "");
    // Ending the document must also close the descriptor, otherwise the disk space of the unlinked
    // file would stay taken.
    EXPECT_TRUE(openFilesIn(temporary).empty());
    return std::pair{kvtest::readFile(pdf), midway};
  };
  const auto [spooled, open] = write("spooled.pdf", scratch);
  // An ASSERT, because front() on an empty vector below would be undefined.
  ASSERT_EQ(open.size(), 1u);
  EXPECT_NE(open.front().find("(deleted)"), std::string::npos) << open.front();
  // This folder is never created, so no scratch file can be opened in it and the contents have to
  // stay in memory.
  const auto [inMemory, none] = write("memory.pdf", file("missing"));
  EXPECT_TRUE(none.empty());
  // An unset variable and an empty one are different states, so the variable is removed again if
  // it was not there before. Later tests in this process see the same environment.
  if (before) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
  // Equality needs the fixed SOURCE_DATE_EPOCH of the fixture, and it also shows that the file
  // name does not enter the bytes.
  EXPECT_EQ(spooled, inMemory);
  const std::string text = run("pdftotext " + quote(file("spooled.pdf")) + " -").output;
  // The last page is the one looked for, so contents written after the midway look have to arrive
  // too.
  EXPECT_NE(text.find("Page 40"), std::string::npos) << text;
  CommandResult check = run("qpdf --check " + quote(file("spooled.pdf")));
  EXPECT_EQ(check.status, 0) << check.output;
}

// A link at the document's name, planted before the document begins or while it is built, is
// refused and never written through; a regular file there is replaced as before.
TEST_F(DocumentTest, ALinkAtTheFileNameIsRefusedNotWrittenThrough) {
  const std::filesystem::path victim = file("victim.pdf");
  { std::ofstream(victim) << "keep"; }
  const std::filesystem::path early = file("early.pdf");
  // The link leads to an existing file, so following it would succeed and destroy "keep", which is
  // checked at the end.
  std::filesystem::create_symlink(victim, early);
  try {
    PDF_begin_document(p, early.c_str(), 0, "");
    ADD_FAILURE() << "a link was accepted";
  } catch (const std::runtime_error& e) {
    // This is the system's text for ELOOP, so the refusal comes from opening the link itself and
    // not from a later step.
    EXPECT_NE(std::string(e.what()).find("Too many levels of symbolic links"), std::string::npos)
        << e.what();
  }

  const std::filesystem::path late = file("late.pdf");
  // Also shows that the refused begin left no document open: the same engine starts the next one
  // at once.
  ASSERT_EQ(PDF_begin_document(p, late.c_str(), 0, ""), 1);
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_end_page_ext(p, "");
  // The name was free when the document began, so only a check made at the end of the document can
  // notice this link.
  std::filesystem::create_symlink(victim, late);
  try {
    PDF_end_document(p, "");
    ADD_FAILURE() << "a link was written through";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("File exists"), std::string::npos) << e.what();
  }
  EXPECT_EQ(kvtest::readFile(victim), "keep");
  // symlink_status looks at the link itself; status would follow it and report the regular file
  // behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(early)));

  { std::ofstream(file("earlier.pdf")) << "an earlier document"; }
  const std::filesystem::path replaced = writeA4("earlier.pdf", "", 1);
  EXPECT_EQ(run("qpdf --check " + quote(replaced)).status, 0);
}

// A document that ends without a page is no PDF: refused naming it, linearized or not, and
// what stood at its name stays as it was.
TEST_F(DocumentTest, ADocumentWithoutAPageIsRefusedAndLeavesNothingAtItsName) {
  { std::ofstream(file("earlier.pdf")) << "an earlier document"; }
  // Four rounds: a name where nothing stands and a name with an older file, each with and without
  // linearization.
  for (const char* name : {"empty.pdf", "earlier.pdf"}) {
    for (const char* options : {"", "linearize=true"}) {
      SCOPED_TRACE(std::string(name) + " " + options);
      const std::filesystem::path pdf = file(name);
      // From the second round on, this succeeds only if the refusal before it closed its document.
      ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, options), 1);
      try {
        PDF_end_document(p, "");
        ADD_FAILURE() << "a document without a page was written";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("PDF document '" + pdf.string() +
                                             "' has no page; it was not written"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(file("empty.pdf")));
  EXPECT_EQ(kvtest::readFile(file("earlier.pdf")), "an earlier document");
  // The engine is back outside any document: the next one is written.
  EXPECT_EQ(run("qpdf --check " + quote(writeA4("next.pdf", "", 1))).status, 0);
}

// The options every output document of the application gets.
TEST_F(DocumentTest, LinearizesWithObjectStreamsAndOpensTheLayerPanel) {
  std::filesystem::path pdf = writeA4(
      "linear.pdf",
      "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers "
      "tempdirname=/tmp",
      2);
  CommandResult check = run("qpdf --check " + quote(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("File is linearized"), std::string::npos) << check.output;
  // pdfinfo reports linearization under the label "Optimized"; the plain document in the first
  // test shows "no" here.
  EXPECT_NE(run("pdfinfo " + quote(pdf)).output.find("Optimized:       yes"), std::string::npos);
  QPDF reader;
  reader.processFile(pdf.c_str());
  // /UseOC is the PDF page mode that opens the optional content panel, the outcome of
  // openmode=layers.
  EXPECT_EQ(reader.getRoot().getKey("/PageMode").getName(), "/UseOC");
  // An entry listed as compressed lives inside an object stream, which shows that the
  // objectstreams option took effect.
  EXPECT_NE(run("qpdf --show-xref " + quote(pdf)).output.find("compressed; stream"),
            std::string::npos);
}

TEST_F(DocumentTest, PageBoxesAndInformationEntries) {
  std::filesystem::path pdf = file("boxes.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "");
  PDF_set_info(p, "Title", "Pakbon Grüße");
  PDF_set_info(p, "Author", "");
  PDF_set_info(p, "Imposition", "2x8");
  // The mediabox option wins over the size in the call: 595 x 842 is passed, yet pdfinfo must
  // report 300 x 400.
  PDF_begin_page_ext(p, 595, 842,
                     "topdown=true mediabox={0 0 300 400} cropbox={10 10 290 390} "
                     "trimbox={20 20 280 380} bleedbox={5 5 295 395} artbox={30 30 270 370}");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");

  // Without -enc UTF-8 the umlauts of the title could be printed in another encoding and the
  // comparison would miss them.
  std::string info = run("pdfinfo -box -enc UTF-8 " + quote(pdf)).output;
  EXPECT_NE(info.find("Title:           Pakbon Grüße"), std::string::npos) << info;
  EXPECT_NE(info.find("MediaBox:            0.00     0.00   300.00   400.00"), std::string::npos);
  EXPECT_NE(info.find("CropBox:            10.00    10.00   290.00   390.00"), std::string::npos)
      << info;
  EXPECT_NE(info.find("TrimBox:            20.00    20.00   280.00   380.00"), std::string::npos);
  EXPECT_NE(info.find("BleedBox:            5.00     5.00   295.00   395.00"), std::string::npos);
  EXPECT_NE(info.find("ArtBox:             30.00    30.00   270.00   370.00"), std::string::npos);
  QPDF reader;
  reader.processFile(pdf.c_str());
  // The entries are read from the trailer's /Info dictionary directly, which also reaches a key
  // that PDF does not define, such as Imposition.
  QPDFObjectHandle entries = reader.getTrailer().getKey("/Info");
  EXPECT_EQ(entries.getKey("/Imposition").getUTF8Value(), "2x8");
  EXPECT_EQ(entries.getKey("/Author").getUTF8Value(), "");
  // The fixture's epoch 1700000000 is 14 November 2023, 22:13:20 UTC; the Z marks UTC.
  EXPECT_EQ(entries.getKey("/CreationDate").getUTF8Value(), "D:20231114221320Z");
}

TEST_F(DocumentTest, FixedEpochMakesTheOutputReproducible) {
  // Both documents come from one engine in turn and under different names, so neither leftovers of
  // the first nor the name may change a byte.
  std::string first = kvtest::readFile(writeA4("first.pdf", "linearize=true", 2));
  std::string second = kvtest::readFile(writeA4("second.pdf", "linearize=true", 2));
  EXPECT_EQ(first, second);
}

TEST_F(DocumentTest, ScratchDocumentInMemoryWritesNothingAndReportsScopes) {
  // The scope option answers a string number, which PDF_get_string turns into the name. The same
  // two steps serve each text option.
  auto scopeName = [this] {
    return std::string(PDF_get_string(p, static_cast<int>(PDF_get_option(p, "scope", "")), ""));
  };
  EXPECT_EQ(PDF_get_option(p, "scope", ""), 0);
  EXPECT_EQ(scopeName(), "object");
  EXPECT_EQ(PDF_begin_document(p, "", 0, ""), 1);
  EXPECT_EQ(scopeName(), "document");
  // One page is needed because a document without any is refused at its end; its size does not
  // matter.
  PDF_begin_page_ext(p, 1, 1, "");
  EXPECT_EQ(scopeName(), "page");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(scopeName(), "object");
  // The fixture has filled this folder, so it accounts for the one entry counted below.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "fonts") == false);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // only the font folder
}

TEST_F(DocumentTest, SearchPathsAreReadBackByResourceNumber) {
  // The outer braces enclose the list and the inner ones a single path, which is what lets "/a b"
  // below keep its space.
  PDF_set_option(p, "searchpath={{/usr/share/fonts}}");
  PDF_set_option(p, "searchpath={/usr/share/fonts}");  // once only
  PDF_set_option(p, "searchpath={}");                  // names nothing
  PDF_set_option(p, "searchpath={{/a b} {/c}}");
  std::vector<std::string> paths;
  // Resource numbers start at 1, and the fixture's font folder already holds that one. The new
  // paths get 2, 3 and 4, so number 5 answers -1 and ends the loop; the bound of 10 only stops a
  // run that never does.
  for (int i = 1; i < 10; ++i) {
    double index = PDF_get_option(p, "searchpath", ("resourcenumber=" + std::to_string(i)).c_str());
    if (index == -1) break;
    paths.push_back(PDF_get_string(p, static_cast<int>(index), ""));
  }
  EXPECT_EQ(paths,
            (std::vector<std::string>{fontDir().string(), "/usr/share/fonts", "/a b", "/c"}));
}

}  // namespace
}  // namespace engine_test
