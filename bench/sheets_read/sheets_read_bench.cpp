// Generates workbooks of 100,000 and 1,000 rows x 10 columns, reads each in a fresh process with
// our reader and with the npm package "xlsx" (run by Node.js), and prints rows per second, peak
// memory and how the ratios stand against the goals. Then reads two hostile files (a CSV record
// of 10,000 cells that each hold a line break, an ODS cell of space runs standing for 4 GiB) and
// shows that each ends within its time and memory bound.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_spreadsheet/spreadsheet.hpp"

// POSIX leaves this declaration to the program. measure() passes it on, so a child runs with the
// same environment as the bench.
extern char** environ;

namespace {

// Used only in the printed heading: writeWorkbook() spells out columns A to J itself, so a change
// here must go with a change there.
constexpr int kColumns = 10;
// Must be at least 1: without a round compare() would see zero rows for our reader and throw.
constexpr int kRounds = 3;

// The goals: on the large sheet at least 10x the peer's speed at under a quarter of its memory;
// on a job-size sheet at least the same lead in speed.
constexpr double kSpeedGoal = 10;
constexpr double kMemoryGoal = 0.25;
// Bounds for the hostile files, generous for a busy machine.
constexpr double kHostileMillisBound = 1000;
// In KiB because Linux reports ru_maxrss in that unit; 64 * 1024 = 65,536 KiB is 64 MiB. The bound
// covers the whole process, not just what the reader allocates.
constexpr long kHostilePeakKiBBound = 64 * 1024;

// The result of fclose counts too, since buffered bytes may reach the disk only there and a full
// disk would otherwise go unnoticed.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
      std::fclose(out) != 0) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

// The last argument 0 tells libzip not to take over the buffer, and no copy is made. The content
// must therefore stay alive and unchanged until zip_close(), which is when libzip reads it;
// callers keep it in named strings for that reason. Passing a temporary would leave the archive
// with a dangling pointer.
void addEntry(zip_t* archive, const char* name, const std::string& content) {
  zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
  if (!source || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
    throw std::runtime_error(std::string("cannot add ") + name);
  }
}

// Text columns (a few repeated names, unique item names), whole and real numbers, a date.
void writeWorkbook(const std::filesystem::path& file, int rows) {
  std::string shared, sheet;
  int sharedCount = 0;
  const char* stores[] = {"Amsterdam", "Rotterdam", "Utrecht", "Den Haag", "Eindhoven"};
  for (const char* s : stores) shared += "<si><t>" + std::string(s) + "</t></si>", ++sharedCount;
  // The stores take indexes 0 to 4 of the shared string table, so the items start at 5. Cells
  // refer to strings by this position, so the order in which `shared` is filled must match the
  // index arithmetic below.
  const int firstItem = sharedCount;
  for (int r = 0; r < rows; ++r) {
    shared += "<si><t>Item " + std::to_string(r) + " box</t></si>";
    ++sharedCount;
  }
  sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas."
      "openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    sheet += "<row r=\"" + n + "\">";
    sheet += "<c r=\"A" + n + "\"><v>" + n + "</v></c>";
    // With t="s" the value is an index into the shared strings, not a number: row 7 gives 7 % 5 =
    // 2, "Utrecht".
    sheet += "<c r=\"B" + n + "\" t=\"s\"><v>" + std::to_string(r % 5) + "</v></c>";
    // Rows count from 1 and items from 0, hence the - 1: row 1 points at index 5, "Item 0 box",
    // and row 100,000 at index 100,004, the last entry.
    sheet += "<c r=\"C" + n + "\" t=\"s\"><v>" + std::to_string(firstItem + r - 1) + "</v></c>";
    sheet += "<c r=\"D" + n + "\"><v>" + std::to_string(r % 97) + "</v></c>";
    // std::to_string writes a double with six decimals, so row 3 holds 0.750000.
    sheet += "<c r=\"E" + n + "\"><v>" + std::to_string(r * 0.25) + "</v></c>";
    // s="1" picks the second cellXfs entry of the styles part, whose numFmtId 14 is a built-in
    // date format. Without that style the values 45292 to 45657 would be plain numbers.
    sheet += "<c r=\"F" + n + "\" s=\"1\"><v>" + std::to_string(45292 + r % 366) + "</v></c>";
    // The text stands in the cell itself instead of in the shared table, so a reader has to handle
    // both ways of storing strings.
    sheet += "<c r=\"G" + n + "\" t=\"inlineStr\"><is><t>Route " + std::to_string(r % 40) +
             "</t></is></c>";
    sheet += "<c r=\"H" + n + "\"><v>" + std::to_string(r * 3 % 1000) + "</v></c>";
    sheet += "<c r=\"I" + n + "\" t=\"b\"><v>" + std::to_string(r % 2) + "</v></c>";
    sheet += "<c r=\"J" + n + "\" t=\"s\"><v>" + std::to_string(r % 3) + "</v></c>";
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::string sst =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas."
      "openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      std::to_string(sharedCount) + "\" uniqueCount=\"" + std::to_string(sharedCount) + "\">" +
      shared + "</sst>";
  // Serves twice: as the namespace behind the r: prefix in the workbook, and as the stem of the
  // relationship types, to which "/worksheet", "/styles" and the like are appended.
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string workbook =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats."
      "org/spreadsheetml/2006/main\" xmlns:r=\"" +
      ns +
      "\"><sheets><sheet name=\"Orders\" "
      "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  // rId1 must equal the r:id of the sheet in the workbook part, as that is how a reader gets from
  // "Orders" to sheet1.xml. Targets are relative to the xl folder.
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
      "openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
      ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + ns +
      "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" + ns +
      "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  const std::string styles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas."
      "openxmlformats.org/spreadsheetml/2006/main\"><fonts count=\"1\"><font/></fonts><fills "
      "count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
      "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "</cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
      "xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
  const std::string contentTypes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
      "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
      "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" ContentType="
      "\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override PartName=\"/xl/"
      "worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
      "spreadsheetml.worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType="
      "\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override "
      "PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-"
      "officedocument.spreadsheetml.sharedStrings+xml\"/></Types>";
  const std::string rootRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
      "openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
      ns + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + file.string());
  addEntry(archive, "[Content_Types].xml", contentTypes);
  addEntry(archive, "_rels/.rels", rootRels);
  addEntry(archive, "xl/workbook.xml", workbook);
  addEntry(archive, "xl/_rels/workbook.xml.rels", rels);
  addEntry(archive, "xl/styles.xml", styles);
  addEntry(archive, "xl/sharedStrings.xml", sst);
  addEntry(archive, "xl/worksheets/sheet1.xml", sheet);
  // Packing and writing happen here, so a full disk shows up as a failure of this call. The
  // strings handed to addEntry() are still in scope at this point, as they must be.
  if (zip_close(archive) < 0) throw std::runtime_error("cannot write " + file.string());
}

// What measure() learns about one child process. A negative row count means that the reader
// refused the file.
struct Run {
  long rows = 0;
  double millis = 0;
  long peakKiB = 0;
};

// Runs a program, reads "<rows> <milliseconds>" from its output, and takes its peak memory.
Run measure(std::vector<std::string> args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and its copy of the read end is
  // closed. Standard error is left alone, so a refusal message goes to the terminal and not into
  // the parsed text.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which is taken by value: that gives the writable
  // char* that argv needs and keeps the strings alive during the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  // The p variant looks up a bare name such as "node" in PATH; "/proc/self/exe" holds a slash and
  // is used as it is. The child resolves that link before it is replaced, so it starts this same
  // program.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + args[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end before reading. While it stays open, read() never
  // reports end of file and the loop below would hang.
  close(pipeFds[1]);
  std::string out;
  char buffer[256];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
  close(pipeFds[0]);
  int status;
  rusage usage{};
  // Waiting comes after the pipe is drained, since a child with more output than the pipe holds
  // would block and never end. wait4 gives the usage of this one child, whereas
  // getrusage(RUSAGE_CHILDREN) would give the highest peak among the children waited for so far.
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " failed: " + out);
  }
  Run run;
  // Both numbers are required; "-1 3.2" passes as well and carries a refusal on to the caller.
  if (std::sscanf(out.c_str(), "%ld %lf", &run.rows, &run.millis) != 2) {
    throw std::runtime_error("unexpected output of " + args[0] + ": " + out);
  }
  run.peakKiB = usage.ru_maxrss;
  return run;
}

// Prints "<rows> <milliseconds>", or "-1 <milliseconds>" and the error on stderr when the file
// is refused.
int readWithOurs(const char* file) {
  // The clock starts inside the child, so the time covers opening and reading the file but not the
  // start of the process. The peak memory does cover the whole process.
  const auto start = std::chrono::steady_clock::now();
  long rows = -1;
  try {
    vx::Spreadsheet book{std::filesystem::path(file)};
    book.readSync();
    rows = static_cast<long>(book.getFirstSheet().data.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "refused: %s\n", e.what());
  }
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%ld %.1f\n", rows, elapsed.count());
  // Zero even after a refusal: measure() throws on any other exit code, and hostile() needs to see
  // the refusal as a row count of -1.
  return 0;
}

// A record of 10,000 quoted cells that each hold a line break (about 40 KB).
void writeMultilineRecord(const std::filesystem::path& file) {
  std::string text = "\"a";
  // A step ends the open cell and starts the next one. The first cell is opened above, 9,999 steps
  // follow and the last cell is closed below, which makes 10,000 cells in one record of 2 + 9,999
  // * 6 + 4 = 60,000 bytes.
  for (int i = 1; i < 10000; ++i) text += "\nb\",\"a";
  text += "\nb\"\n";
  writeText(file, text);
}

// One cell of 4,000 runs of 1,048,576 spaces each (about 1 KB once packed).
void writeSpaceRuns(const std::filesystem::path& file) {
  std::string runs;
  // text:c is a repeat count, so a few bytes of XML ask for 1,048,576 spaces. Together the runs
  // stand for 4,194,304,000 characters, just below 2^32.
  for (int i = 0; i < 4000; ++i) runs += "<text:s text:c=\"1048576\"/>";
  const std::string content =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
      "<office:spreadsheet><table:table table:name=\"T\"><table:table-row><table:table-cell>"
      "<text:p>" +
      runs +
      "</text:p></table:table-cell></table:table-row></table:table>"
      "</office:spreadsheet></office:body></office:document-content>";
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + file.string());
  const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
  addEntry(archive, "mimetype", mimetype);
  addEntry(archive, "content.xml", content);
  if (zip_close(archive) < 0) throw std::runtime_error("cannot write " + file.string());
}

void report(const char* name, const Run& run) {
  // Milliseconds become seconds for the rate: 100,000 rows in 250 ms print as 400,000 rows/s.
  std::printf("%-8s %8ld rows  %9.1f ms  %10.0f rows/s  peak %7.1f MiB\n", name, run.rows,
              run.millis, run.rows / (run.millis / 1000), run.peakKiB / 1024.0);
}

const char* verdict(bool holds) { return holds ? "goal holds" : "GOAL MISSED"; }

// Alternates the two readers a few times and keeps each one's best time and highest peak, so
// that a busy machine weighs on both alike. True when the goals hold.
bool compare(const std::filesystem::path& folder, int rows, const std::string& peerDir,
             bool memoryGoal) {
  const std::filesystem::path file = folder / ("orders" + std::to_string(rows) + ".xlsx");
  std::printf("\nworkbook: %d rows x %d columns, %.2f MiB\n", rows, kColumns,
              std::filesystem::file_size(file) / 1048576.0);
  Run ours, peer;
  for (int round = 0; round < kRounds; ++round) {
    const Run o = measure({"/proc/self/exe", "--read", file.string()});
    const Run p = measure({"node", PEER_SCRIPT, file.string(), peerDir});
    // Round 0 is taken unconditionally, because the initial time of 0 could not be beaten. The
    // peak so far is carried through the assignment and raised separately below: times of 300, 280
    // and 310 ms with peaks of 40, 42 and 41 MiB leave 280 ms and 42 MiB.
    if (round == 0 || o.millis < ours.millis) ours = {o.rows, o.millis, ours.peakKiB};
    if (round == 0 || p.millis < peer.millis) peer = {p.rows, p.millis, peer.peakKiB};
    ours.peakKiB = std::max(ours.peakKiB, o.peakKiB);
    peer.peakKiB = std::max(peer.peakKiB, p.peakKiB);
  }
  report("ours", ours);
  report("xlsx", peer);
  if (ours.rows != rows) throw std::runtime_error("our reader read the wrong number of rows");
  // Rows per millisecond on both sides, each with its own row count. At 100,000 rows, 200 ms
  // against 2,600 ms gives 500 / 38.46 = 13x.
  const double speed = (ours.rows / ours.millis) / (peer.rows / peer.millis);
  // The cast prevents an integer division, which would turn a ratio below 1 into 0.
  const double memory = static_cast<double>(ours.peakKiB) / peer.peakKiB;
  const bool speedHolds = speed >= kSpeedGoal;
  std::printf("speed: %.2fx the peer, %.2f of the goal (>= %.0fx): %s\n", speed, speed / kSpeedGoal,
              kSpeedGoal, verdict(speedHolds));
  if (!memoryGoal) {
    std::printf("peak memory: %.2f of the peer's (no goal: the peer's runtime dominates)\n",
                memory);
    return speedHolds;
  }
  // Strictly below, unlike the speed goal: a ratio of exactly 0.25 misses, a speed of exactly 10x
  // holds.
  const bool memoryHolds = memory < kMemoryGoal;
  std::printf("peak memory: %.2f of the peer's, %.2f of the goal (< %.2f): %s\n", memory,
              memory / kMemoryGoal, kMemoryGoal, verdict(memoryHolds));
  return speedHolds && memoryHolds;
}

// Reads a hostile file in a fresh process; true when it ends (read or refused, as `refused`
// says) within the time and memory bounds.
bool hostile(const char* name, const std::filesystem::path& file, bool refused) {
  const Run run = measure({"/proc/self/exe", "--read", file.string()});
  // The expected ending is part of the test: a file that should be refused but is read misses the
  // goal, however quick and small the run was.
  const bool outcome = refused ? run.rows < 0 : run.rows >= 0;
  // The bounds are judged once the child has ended; they do not cut a long run short.
  const bool holds =
      outcome && run.millis < kHostileMillisBound && run.peakKiB < kHostilePeakKiBBound;
  std::printf("%-44s %6.1f KB  %s in %7.1f ms (bound %.0f), peak %5.1f MiB (bound %ld): %s\n", name,
              std::filesystem::file_size(file) / 1000.0, run.rows < 0 ? "refused" : "read",
              run.millis, kHostileMillisBound, run.peakKiB / 1024.0, kHostilePeakKiBBound / 1024,
              verdict(holds));
  return holds;
}

}  // namespace

int main(int argc, char** argv) {
  // The bench starts itself again for its children, so these two modes are handled before any of
  // the measuring work.
  if (argc == 3 && std::string(argv[1]) == "--read") return readWithOurs(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--write") {
    // In a process of its own: a child's peak memory counts the parent's resident memory at the
    // time it was started, so the measuring parent never builds a file itself.
    const std::filesystem::path dir = argv[2];
    writeWorkbook(dir / "orders100000.xlsx", 100000);
    writeWorkbook(dir / "orders1000.xlsx", 1000);
    writeMultilineRecord(dir / "record.csv");
    writeSpaceRuns(dir / "spaces.ods");
    // The writer has nothing to report, but measure() insists on two numbers.
    std::printf("0 0\n");
    return 0;
  }
  try {
    const std::filesystem::path peerDir = PEER_DIR;
    // The package stays in this folder between runs, so npm and the network are needed only when
    // it is absent.
    if (!std::filesystem::exists(peerDir / "node_modules" / "xlsx")) {
      std::cout << "installing the npm package xlsx into " << peerDir << "\n";
      std::filesystem::create_directories(peerDir);
      const std::string command =
          "npm install --silent --no-audit --no-fund --prefix '" + peerDir.string() + "' xlsx";
      if (std::system(command.c_str()) != 0) throw std::runtime_error("npm install failed");
    }
    // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
    char folder[] = "/tmp/sheets_read_bench.XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path dir = folder;
    measure({"/proc/self/exe", "--write", dir.string()});
    bool holds = compare(dir, 100000, peerDir.string(), true);
    // The call stands left of && so that it runs even when an earlier goal was missed; the hostile
    // files below follow the same pattern.
    holds = compare(dir, 1000, peerDir.string(), false) && holds;

    std::printf("\nhostile files\n");
    holds = hostile("CSV record of 10,000 multi-line cells", dir / "record.csv", false) && holds;
    holds = hostile("ODS cell of 4,000 runs of 2^20 spaces", dir / "spaces.ods", true) && holds;
    std::printf("\n%s\n", holds ? "all goals hold" : "some goals are missed");
    std::filesystem::remove_all(folder);
    // Missed goals show in the printed text only. Exit code 1 is for a run that could not be
    // completed.
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sheets_read_bench: " << e.what() << "\n";
    return 1;
  }
}
