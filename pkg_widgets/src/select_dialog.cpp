/*
 * Shows a list of texts to pick from and fits its height to the rows. Filtering yields shown_, the
 * indices of the matching items, from which the rows are built and through which a click finds its
 * item again. Rows have no height before layout, so sizing takes two steps: rebuild requests a
 * height from what is known so far, then a timer measures the rows and requests it anew. The
 * window size, the default height and the measured sum all feed height().
 */
#include "pkg_widgets/select_dialog.hpp"

#include <glibmm/main.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "pkg_widgets/dropdown_selection_layout.hpp"

SelectDialog::SelectDialog(std::vector<std::string> items, std::optional<double> defaultHeight,
                           std::function<void(std::size_t)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      items_(std::move(items)),
      defaultHeight_(defaultHeight),
      onChanged_(std::move(onChanged)) {
  // The bar stays visible so a long list reads as scrollable.
  scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  // Overlay scrollbars fade out when idle even under an always-visible policy, so they are turned
  // off too.
  scroll_.set_overlay_scrolling(false);
  scroll_.add(list_);
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  list_.set_activate_on_single_click(true);
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    if (row) choose(static_cast<std::size_t>(row->get_index()));
  });
  manageItemsByFilter("", true);
  // Starts the wait for measuring again once the main loop runs, as the time spent before that
  // brings no layout.
  firstFrame_ = Glib::signal_idle().connect([this] {
    recalculateHeight();
    return false;
  });
}

// Both callbacks hold a bare this, so they must not outlive the dialog.
SelectDialog::~SelectDialog() {
  firstFrame_.disconnect();
  measure_.disconnect();
}

void SelectDialog::manageItemsByFilter(const std::string& filter, bool isFistLoad) {
  loading_ = true;
  (void)isFistLoad;  // the items are held from the start; a first load copies nothing further
  std::vector<std::size_t> all(items_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  // Filters indices and not texts, so equal texts stay apart and the caller's numbering survives.
  shown_ = DropdownSelectionLayout::filterItems(all, filter,
                                                [this](std::size_t i) { return items_[i]; });
  rebuild();
  recalculateHeight();
  loading_ = false;
}

void SelectDialog::showError(const std::string& text) {
  for (Gtk::Widget* child : get_children()) remove(*child);
  auto* label = Gtk::manage(new Gtk::Label(text.empty() ? "Error" : text));
  label->property_margin() = 8;
  pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// Maps a row to its place in the full list: with shown_ = {2, 5}, row 1 reports 5. The callback
// comes last because it may close the menu that holds this dialog.
void SelectDialog::choose(std::size_t row) {
  if (row >= shown_.size()) return;
  if (onChanged_) onChanged_(shown_[row]);
}

void SelectDialog::rebuild() {
  // Takes out whatever is shown, the list, the empty notice or an error label. scroll_ is a
  // member, so it is only detached here and can be packed again below.
  for (Gtk::Widget* child : get_children()) remove(*child);
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);
    delete child;
  }
  if (shown_.empty()) {
    auto* label = Gtk::manage(new Gtk::Label("No data found"));
    label->set_halign(Gtk::ALIGN_CENTER);
    label->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  } else {
    for (std::size_t index : shown_) {
      auto* label = Gtk::manage(new Gtk::Label(items_[index]));
      label->set_halign(Gtk::ALIGN_START);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      label->set_margin_start(16);
      label->set_margin_end(16);
      label->set_margin_top(12);
      label->set_margin_bottom(12);
      auto* row = Gtk::manage(new Gtk::ListBoxRow());
      row->add(*label);
      list_.append(*row);
    }
    pack_start(scroll_, Gtk::PACK_EXPAND_WIDGET);
  }
  keepHeight();
  show_all();
}

// Forgets the old sum, or calculateHeight would return early, and replaces a pending timer, so
// several calls in a row lead to one measurement 100 ms after the last.
void SelectDialog::recalculateHeight() {
  measured_.reset();
  measure_.disconnect();
  measure_ = Glib::signal_timeout().connect(
      [this] {
        calculateHeight();
        return false;
      },
      100);
}

void SelectDialog::calculateHeight() {
  if (measured_) return;
  double sum = 0;
  for (Gtk::Widget* row : list_.get_children()) {
    // Rows not laid out yet count nothing.
    if (row->get_mapped()) sum += row->get_allocated_height();
  }
  // An empty list stores 0, which still counts as measured, unlike an absent value.
  measured_ = sum;
  keepHeight();
}

void SelectDialog::setWindowSize(double width, double height) {
  windowWidth_ = width;
  windowHeight_ = height;
  keepHeight();
}

double SelectDialog::height() const {
  return DropdownSelectionLayout::listHeight(windowWidth_, windowHeight_, defaultHeight_,
                                             measured_);
}

// The width is the menu's (held at the field's); only the height follows the list.
void SelectDialog::keepHeight() {
  // Reads back the requested width first, since set_size_request sets both sides and would
  // otherwise drop the width the menu gave.
  int width = -1, unused = -1;
  get_size_request(width, unused);
  set_size_request(width, static_cast<int>(height()));
}
