#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_single_file_selector_state.hpp"

class VXDisabled;

// Chooses one file through the desktop's chooser: a bordered box with the choice (or the label
// in grey under the hint), the caller's trailing control, a red clear button while there is
// something to clear and the folder button.
class VXSingleFileSelector : public Gtk::Box {
 public:
  // `trailing` builds the caller's control between the box and the buttons (managed), or nothing.
  VXSingleFileSelector(const VXContext& context, VXSingleFileSelectorFields fields,
                       std::function<Gtk::Widget*()> trailing = nullptr);
  ~VXSingleFileSelector() override;

  // The caller built the control again with new fields.
  void update(VXSingleFileSelectorFields fields);

  VXSingleFileSelectorState& state() { return *state_; }
  Gtk::Box& row() { return row_; }

 private:
  void build();

  VXContext context_;
  std::function<Gtk::Widget*()> trailing_;
  Gtk::Box row_;
  VXDisabled* disabled_ = nullptr;
  std::shared_ptr<VXSingleFileSelectorState> state_;
};
