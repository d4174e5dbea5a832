#pragma once

#include <gtkmm/box.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The dropdown's list part, over the items' texts: filters them, shows "No data found", an error
// text or the rows, and measures the rows it laid out. Choices are told by the item's index.
class SelectDialog : public Gtk::Box {
 public:
  SelectDialog(std::vector<std::string> items, std::optional<double> defaultHeight,
               std::function<void(std::size_t)> onChanged);
  ~SelectDialog() override;

  // Keeps the items whose lower-case text contains the lower-case filter, order kept.
  void manageItemsByFilter(const std::string& filter, bool isFistLoad = false);
  // Puts an error in place of the list: its text, or "Error" when it has none.
  void showError(const std::string& text);

  // The indexes (into `items`) on show, in order.
  const std::vector<std::size_t>& shown() const { return shown_; }
  bool loading() const { return loading_; }
  std::optional<double> measuredHeight() const { return measured_; }
  Gtk::ListBox& list() { return list_; }
  // The window the menu lives in; the list's height is capped by it.
  void setWindowSize(double width, double height);
  // `defaultHeight`, else the measured height (0 while none), at most 0.8 of the window's height
  // in a landscape window, else 0.7.
  double height() const;
  // Chooses the row at `row` of the list on show, as a tap on it does.
  void choose(std::size_t row);

 private:
  void rebuild();
  void recalculateHeight();
  void calculateHeight();
  void keepHeight();

  std::vector<std::string> items_;
  std::optional<double> defaultHeight_;
  std::function<void(std::size_t)> onChanged_;
  std::vector<std::size_t> shown_;
  bool loading_ = false;
  std::optional<double> measured_;
  double windowWidth_ = 0, windowHeight_ = 0;
  Gtk::ScrolledWindow scroll_;
  Gtk::ListBox list_;
  sigc::connection firstFrame_, measure_;
};
