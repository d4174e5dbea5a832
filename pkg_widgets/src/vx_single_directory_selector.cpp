/*
 * Shows a chosen folder in a box with a button beside it that opens the folder chooser. The
 * choice, its texts and the picking flag live in a shared state object, which calls build() when
 * they change. Every build discards the row and makes it anew from that state, so no widget in the
 * row should be kept across a build.
 */
#include "pkg_widgets/vx_single_directory_selector.hpp"

#include "pkg_core/async/microtask.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "selector_parts.hpp"

VXSingleDirectorySelector::VXSingleDirectorySelector(const VXContext& context,
                                                     VXSingleDirectorySelectorFields fields)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      context_(context),
      row_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  // Read before fields is moved into the state, so that nothing uses the struct afterwards.
  const bool disabled = fields.disabled;
  state_ = std::make_shared<VXSingleDirectorySelectorState>(std::move(fields), [this] { build(); });
  disabled_ = Gtk::manage(new VXDisabled(disabled, row_));
  pack_start(*disabled_, Gtk::PACK_EXPAND_WIDGET);
  // The state and the disabling wrapper must both exist by now, because build() uses each of them.
  build();
  show_all();
}

VXSingleDirectorySelector::~VXSingleDirectorySelector() { state_->dispose(); }

void VXSingleDirectorySelector::update(VXSingleDirectorySelectorFields fields) {
  state_->didUpdateWidget(std::move(fields));
  build();
}

void VXSingleDirectorySelector::build() {
  SelectorParts::clearRow(row_);
  const VXSingleDirectorySelectorState& s = *state_;
  const auto& f = s.fields();
  disabled_->setDisabled(f.disabled);
  row_.pack_start(*SelectorParts::box(context_, f.label, f.hint, s.shownText(), s.tooltipText(),
                                      f.disabled || s.picking()),
                  Gtk::PACK_EXPAND_WIDGET);
  // A weak pointer lets the button's handler do nothing once the state is gone, and keeps the
  // handler from prolonging the state's life.
  std::weak_ptr<std::remove_reference_t<decltype(*state_)>> weak = state_;
  const VXContext context = context_;
  row_.pack_start(*SelectorParts::folderButton(context_, f.hint, s.buttonsEnabled(), s.picking(),
                                               [weak, context] {
                                                 if (auto state = weak.lock()) {
                                                   state->ON_Select(context);
                                                 }
                                               }),
                  Gtk::PACK_SHRINK);
  row_.show_all();
  SelectorParts::hideTooltipWhilePicking(row_, s.picking());
}
