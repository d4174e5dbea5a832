#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_widgets/vx_single_directory_selector_state.hpp"

class VXDisabled;

// Chooses one folder through the desktop's chooser; shows only a folder it picked itself.
class VXSingleDirectorySelector : public Gtk::Box {
 public:
  VXSingleDirectorySelector(const VXContext& context, VXSingleDirectorySelectorFields fields);
  ~VXSingleDirectorySelector() override;

  void update(VXSingleDirectorySelectorFields fields);
  VXSingleDirectorySelectorState& state() { return *state_; }
  Gtk::Box& row() { return row_; }

 private:
  void build();

  VXContext context_;
  Gtk::Box row_;
  VXDisabled* disabled_ = nullptr;
  std::shared_ptr<VXSingleDirectorySelectorState> state_;
};
