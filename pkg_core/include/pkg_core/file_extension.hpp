#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

// Operations on file values (a path; the file need not exist). Path arithmetic is textual with
// "/" as the separator; only writeSyncSafe, renameSyncSafe, newHiddenSibling and deleteSyncIfExists
// touch the file system. The
// separator accessor resolves the thread's VXPaths folders first, so the first path operation of
// a thread also resolves (and where needed creates) them.
namespace FileExtension {

struct GetNameOptions {
  bool withExtension = true;
};

// The platform separator.
std::string pathSeparator();
// The separator f's own path uses: "\" when it contains one, else "/".
std::string getPathSeparator(const std::filesystem::path& f);
// The absolute, normalised path: relative paths go under the working folder, "." and empty
// segments go, ".." removes the segment before it (and stays at the root above it).
std::string resolvedPath(const std::filesystem::path& f);
// True when a segment of resolvedPath starts with "." or is "__MACOSX".
bool isHidden(const std::filesystem::path& f);
bool isNotHidden(const std::filesystem::path& f);
// The last piece of the path split at getPathSeparator; without the extension: up to its last ".".
std::string getName(const std::filesystem::path& f, GetNameOptions options = {});
// The text after the last "." of getName; "" when the name has none.
std::string getExtension(const std::filesystem::path& f);
// d's path, the separator and f's path, every "//" (from the left, no overlap) made "/".
std::filesystem::path withParent(const std::filesystem::path& f, const std::filesystem::path& d);
// The same folder, the name cut before its last "." and followed by e (a "." put before e unless
// it starts with one).
std::filesystem::path changeExtension(const std::filesystem::path& f, const std::string& e);

// A file that could not be read or written: "Cannot write <path>: <the system's reason>", e.g.
// "No space left on device". A filesystem_error, so it keeps the kind of the file system's errors.
class FileAccessError : public std::filesystem::filesystem_error {
 public:
  // A reason, when given, is said in place of the code's message.
  FileAccessError(const std::string& action, const std::filesystem::path& file,
                  std::error_code code, const std::string& reason = {});
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// The one way an output is written: into a new hidden sibling of f (made O_CREAT|O_EXCL|O_NOFOLLOW
// under a name nobody can guess), synced, renamed onto f once every byte is on disk, and f's
// folder synced after the rename. So f is either the earlier file or the whole new one, and
// whatever stands at f, a symbolic link included, is replaced and never written through (a link's
// target is left as it is). The new file keeps the permissions (and, where allowed, the group)
// of the regular file it replaces. Hidden siblings that a killed earlier write of ours left are
// removed first. Throws FileAccessError naming f; no sibling is left behind.
void writeSyncSafe(const std::filesystem::path& f, std::string_view bytes);
// Takes the next piece of a file's content.
using Put = std::function<void(std::string_view piece)>;
// The same for content made piece by piece: `produce` hands each piece to `put` in order. A
// failed write throws FileAccessError out of `put`; whatever `produce` throws leaves f as it was.
void writeSyncSafe(const std::filesystem::path& f,
                   const std::function<void(const Put& put)>& produce);
// Moves the finished file f (one written beside newPath, as by a PDF engine) to newPath under
// the same rules: f's content is synced, it takes the permissions (and group) of the regular file
// it replaces, the rename replaces a link at newPath without following it, and the folder is
// synced after. False (and nothing done) when f does not exist. A symbolic link or other
// non-regular file at f is refused, never moved into place. A move across file systems copies
// through writeSyncSafe's sibling. Throws FileAccessError (a std::filesystem::filesystem_error)
// naming newPath when the move fails; the source then stays in place.
bool renameSyncSafe(const std::filesystem::path& f, const std::filesystem::path& newPath);
// An unused name for a hidden sibling of f, of the pattern writeSyncSafe uses (so a leftover of
// a killed run is removed by a later one); stale siblings of f are removed first. Nothing is
// created: the caller creates the file exclusively (O_EXCL) and removes it when done.
std::filesystem::path newHiddenSibling(const std::filesystem::path& f);
// Deletes f when it exists: true; false when it does not exist. Throws when the delete fails.
bool deleteSyncIfExists(const std::filesystem::path& f);

namespace detail {
// The copying half of renameSyncSafe, for moves that rename(2) cannot do.
void moveByCopy(const std::filesystem::path& from, const std::filesystem::path& to);
// The normalisation of resolvedPath on an absolute path.
std::string normalizeAbsolute(const std::string& absolutePath);
}  // namespace detail

}  // namespace FileExtension
