#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct PLOP_s;

namespace pdflib {

class Plop;

// The object interface over one handle of the pCOS query library, with the answers of each
// document cached per path until the document is closed. Made and deleted only by the
// PdflibWrapper that uses it, on that wrapper's thread.
class PlopWrapper {
 public:
  PlopWrapper();
  ~PlopWrapper();
  PlopWrapper(const PlopWrapper&) = delete;
  PlopWrapper& operator=(const PlopWrapper&) = delete;

  std::string actualVersion() const;  // "5_4_2"
  std::string version() const;        // "5.4.2"

  std::int64_t open_document(const std::string& filename);
  void close_document(std::int64_t doc);
  std::string pcos_get_string(std::int64_t doc, const std::string& path);
  double pcos_get_number(std::int64_t doc, const std::string& path);
  // Releases the handle; the library stays loaded. Named so because `delete` is a keyword.
  void delete_();

 private:
  std::unique_ptr<Plop> _plop;
  PLOP_s* handle_ = nullptr;
  std::map<std::int64_t, std::map<std::string, double>> numbers_;
  std::map<std::int64_t, std::map<std::string, std::string>> strings_;
};

}  // namespace pdflib
