#pragma once

#include <gtkmm/eventbox.h>

#include <string>

#include "country_picker/country.hpp"
#include "pkg_state_management/vx_context.hpp"

class VXLocaleModel;

// The language dropdown of the app bar: the Dutch and the United States flag with "Nederlands"
// and "English". A pick switches the language at once and is stored under the cookie key. While
// disabled it ignores the pointer and shows its name and arrow in grey.
class VXLocalePicker : public Gtk::EventBox {
 public:
  static constexpr std::uint32_t kDisabledColor = 0xFFDCDCDC;

  VXLocalePicker(const VXContext& context, bool flag = false, bool disabled = false,
                 std::string cookieKey = "userlocale");

  // "Nederlands" for NL, "English" for US; vx::ArgumentError ("Unhandled <code> isoCode") else.
  static std::string translateCountry(const std::string& isoCode);
  // What a pick does.
  void ON_ValuePicked(const std::shared_ptr<VXLocaleModel>& model, const Country& country);

 private:
  VXContext context_;
  bool disabled_;
  std::string cookieKey_;
};
