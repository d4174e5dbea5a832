/*
 * Shows a chosen file in a box, followed by an optional extra widget, a clear button when the
 * state asks for one, and a button that opens the file chooser. The shared state object holds the
 * texts and the picking flag and calls build() after a change. Each build clears the row and
 * creates its widgets again, so the widgets in it live only until the next build.
 */
#include "pkg_widgets/vx_single_file_selector.hpp"

#include "pkg_core/async/microtask.hpp"
#include "pkg_widgets/vx_disabled.hpp"
#include "pkg_widgets/vx_filled_button.hpp"
#include "selector_parts.hpp"

VXSingleFileSelector::VXSingleFileSelector(const VXContext& context,
                                           VXSingleFileSelectorFields fields,
                                           std::function<Gtk::Widget*()> trailing)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      context_(context),
      trailing_(std::move(trailing)),
      row_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  // Read before fields is moved into the state, so that nothing uses the struct afterwards.
  const bool disabled = fields.disabled;
  state_ = std::make_shared<VXSingleFileSelectorState>(std::move(fields), [this] { build(); });
  disabled_ = Gtk::manage(new VXDisabled(disabled, row_));
  pack_start(*disabled_, Gtk::PACK_EXPAND_WIDGET);
  build();
  show_all();
}

VXSingleFileSelector::~VXSingleFileSelector() { state_->dispose(); }

void VXSingleFileSelector::update(VXSingleFileSelectorFields fields) {
  // The state takes over the new fields without asking for a rebuild, so build() has to follow
  // here.
  state_->didUpdateWidget(std::move(fields));
  build();
}

void VXSingleFileSelector::build() {
  SelectorParts::clearRow(row_);
  const VXSingleFileSelectorState& s = *state_;
  const auto& f = s.fields();
  disabled_->setDisabled(f.disabled);
  row_.pack_start(*SelectorParts::box(context_, f.label, f.hint, s.shownText(), s.tooltipText(),
                                      f.disabled || s.picking()),
                  Gtk::PACK_EXPAND_WIDGET);
  if (trailing_) {
    // The factory runs on every build, because the row was cleared, and may return null to add
    // nothing.
    if (Gtk::Widget* trailing = trailing_()) row_.pack_start(*trailing, Gtk::PACK_SHRINK);
  }
  const bool enabled = s.buttonsEnabled();
  // The handlers hold the state weakly, so a click or a queued microtask that arrives after the
  // state is gone does nothing.
  std::weak_ptr<std::remove_reference_t<decltype(*state_)>> weak = state_;
  if (s.showsClearButton()) {
    VXFilledButtonOptions clear;
    // Both handlers run after the click: they rebuild this row, the clicked button included.
    clear.action = enabled ? std::function<void()>([weak] {
      // Clearing right inside the click would rebuild the row and take away the button whose
      // signal is still being handled. The microtask puts that off, and the weak pointer is locked
      // only when it runs.
      vx::scheduleMicrotask([weak] {
        if (auto state = weak.lock()) state->ON_Clear();
      });
    })
                           : nullptr;
    clear.icon = VXIcons::clear;
    const VXContext context = context_;
    clear.tooltip = SelectorParts::buttonTooltip(
        [context] { return SelectorParts::clearTooltip(context); }, s.picking());
    // The hexadecimal bytes are scaled to the range 0 to 1: 0xED is 237, and 237 / 255 is about
    // 0.93.
    clear.color = vx::UiColor{1, 0xED / 255.0, 0x2E / 255.0, 0x1C / 255.0};
    clear.disabled = !enabled;
    auto* button = Gtk::manage(new VXFilledButton(context_, clear));
    button->set_valign(Gtk::ALIGN_CENTER);
    row_.pack_start(*button, Gtk::PACK_SHRINK);
  }
  const VXContext context = context_;
  row_.pack_start(*SelectorParts::folderButton(context_, f.hint, enabled, s.picking(),
                                               [weak, context] {
                                                 if (auto state = weak.lock()) {
                                                   state->ON_Select(context);
                                                 }
                                               }),
                  Gtk::PACK_SHRINK);
  row_.show_all();
  SelectorParts::hideTooltipWhilePicking(row_, s.picking());
}
