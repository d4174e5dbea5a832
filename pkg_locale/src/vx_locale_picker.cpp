/*
 * Shows the current language as a flag and name, and carries a pick to the locale model and to the
 * cookie store. A consumer builds the dropdown from the model; a pick comes back through the
 * dropdown's callback to ON_ValuePicked, and the model's notification then leads to a new dropdown
 * at the new country. Disabling works in two places: the builder chooses grey colours, and the
 * event box is laid over its child.
 */
#include "pkg_locale/vx_locale_picker.hpp"

#include <glibmm/markup.h>
#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include "country_picker/country_picker_dropdown.hpp"
#include "country_picker/country_picker_utils.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_tracer_mixin.hpp"
#include "pkg_core_ui/i_application.hpp"
#include "pkg_core_ui/vx_navigator_key.hpp"
#include "pkg_core_ui/vx_user_file_problem.hpp"
#include "pkg_core_ui/widgets/vx_consumer.hpp"
#include "pkg_locale/vx_locale_model.hpp"
#include "pkg_state_management/vx_provider.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXLocalePicker"); }

// The flag in a white frame 1 wide, a gap of 8 and the language's name. A name without a colour
// takes the surrounding foreground (the app bar's).
Gtk::Widget* countryRow(const Country& country, std::optional<std::uint32_t> nameColor) {
  // Managed widgets belong to the container they are added to, so the caller must pack the
  // returned row and not delete it.
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto* frame = Gtk::manage(new Gtk::EventBox());
  frame->override_background_color(Gdk::RGBA("#FFFFFF"));
  Gtk::Image* flag = CountryPickerUtils::getDefaultFlagImage(country);
  // The margin of one pixel on each side leaves the white box behind the flag visible as its
  // frame.
  flag->set_margin_start(1);
  flag->set_margin_end(1);
  flag->set_margin_top(1);
  flag->set_margin_bottom(1);
  frame->add(*flag);
  frame->set_valign(Gtk::ALIGN_CENTER);
  auto* name = Gtk::manage(new Gtk::Label());
  // Escaped because set_markup parses its text, where a "&" or "<" in a name would be read as
  // markup.
  const std::string text =
      Glib::Markup::escape_text(VXLocalePicker::translateCountry(country.isoCode));
  if (nameColor) {
    // Room for "#", six digits and the terminator. The mask drops the alpha byte, so 0xFFDCDCDC
    // prints as "#DCDCDC" and always fits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", *nameColor & 0xFFFFFF);
    name->set_markup(std::string("<span foreground=\"") + hex + "\">" + text + "</span>");
  } else {
    name->set_markup(text);
  }
  row->pack_start(*frame, Gtk::PACK_SHRINK);
  row->pack_start(*name, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

VXLocalePicker::VXLocalePicker(const VXContext& context, bool, bool disabled, std::string cookieKey)
    : context_(context), disabled_(disabled), cookieKey_(std::move(cookieKey)) {
  auto* consumer = Gtk::manage(new vx::ui::VXConsumer<VXLocaleModel>(
      context, [this](const VXContext&, const std::shared_ptr<VXLocaleModel>& model, Gtk::Widget*) {
        const bool disabled = disabled_;
        // Held weakly so that the dropdown's callback does not keep the model alive; a pick made
        // after the model is gone does nothing.
        std::weak_ptr<VXLocaleModel> weak = model;
        // Built afresh on each change, so the dropdown starts again at the new country.
        auto* dropdown = Gtk::manage(new CountryPickerDropdown({
            .itemFilter = [](const Country& c) { return c.isoCode == "NL" || c.isoCode == "US"; },
            .itemBuilder = [](const Country& c) { return countryRow(c, std::nullopt); },
            .initialValue = model->country(),
            .onValuePicked =
                [this, weak](const Country& c) {
                  if (auto m = weak.lock()) ON_ValuePicked(m, c);
                },
            .isExpanded = false,
            .itemHeight = 48,
            .isDense = false,
            .selectedItemBuilder =
                [disabled](const Country& c) {
                  // Only the selected item turns grey. The rows from itemBuilder keep the
                  // surrounding colour.
                  return countryRow(
                      c, disabled ? std::optional<std::uint32_t>(kDisabledColor) : std::nullopt);
                },
            .iconDisabledColor = kDisabledColor,
            .iconEnabledColor =
                disabled ? std::optional<std::uint32_t>(kDisabledColor) : std::nullopt,
            .iconSize = 24,
        }));
        dropdown->set_halign(Gtk::ALIGN_CENTER);
        dropdown->set_valign(Gtk::ALIGN_CENTER);
        return dropdown;
      }));
  add(*consumer);
  // Over its child while disabled, the event box takes every click itself.
  set_visible_window(false);
  set_above_child(disabled_);
  show_all();
}

std::string VXLocalePicker::translateCountry(const std::string& isoCode) {
  if (isoCode == "NL") return "Nederlands";
  if (isoCode == "US") return "English";
  // The dropdown's filter admits the same two codes as the lines above. A country added there
  // needs a name here too, or building its row throws.
  throw vx::ArgumentError("Unhandled " + isoCode + " isoCode");
}

void VXLocalePicker::ON_ValuePicked(const std::shared_ptr<VXLocaleModel>& model,
                                    const Country& country) {
  VXTracerMixin::trace(logger(), {.context = std::nullopt, .message = country.isoCode});
  // A two-way choice: whatever is not "NL" counts as English, so a third country needs its own
  // case here.
  const std::string locale = country.isoCode == "NL" ? "nl_NL" : "en_US";
  if (auto provided = VXProvider::maybeOf<VXLocaleModel>(context_)) provided->setLocale(locale);
  // The application is looked up through the navigator, just as the model does at start-up.
  // Without a navigator context or an application the language still switches, but nothing is
  // stored.
  if (const auto& navigator = navigatorKey().currentContext()) {
    if (auto application = VXProvider::maybeOf<IApplication>(*navigator)) {
      // The language switches whether or not the store succeeds; a failed store is the user's
      // to see.
      application->setCookie(cookieKey_, locale).catchError([](std::exception_ptr error) {
        reportPreferenceProblem(UserFileTask::storeLanguage, error);
      });
    }
  }
  // Reaches the model even when the provider lookup found none. If the lookup did set the
  // language, the global default already equals this value, so the call only renews this model's
  // formatter and tells nobody.
  model->setLocale(locale);
}
