/*
 * Stacks an app bar over a body inside a consumer of the scaffold model, which builds both anew
 * when the model notifies its listeners.
 */
#include "pkg_application_scaffold/vx_scaffold.hpp"

#include "pkg_application_scaffold/vx_scaffold_model.hpp"
#include "pkg_core_ui/widgets/vx_consumer.hpp"

VXScaffold::VXScaffold(const VXContext& context, Builder appBar, Builder body, bool, bool)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  // The builders are captured by value because the consumer calls them again after this
  // constructor has returned.
  auto* consumer = Gtk::manage(new vx::ui::VXConsumer<VXScaffoldModel>(
      context, [this, appBar, body](const VXContext& ctx, const std::shared_ptr<VXScaffoldModel>&,
                                    Gtk::Widget*) {
        // Counts each run of the builder, so that callers can observe rebuilds.
        ++builds_;
        auto* frame = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
        frame->get_style_context()->add_class("vx-scaffold");
        // The bar keeps its natural height; the body takes the rest.
        frame->pack_start(*appBar(ctx), Gtk::PACK_SHRINK);
        frame->pack_start(*body(ctx), Gtk::PACK_EXPAND_WIDGET);
        return frame;
      }));
  pack_start(*consumer, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}
