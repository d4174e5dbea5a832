/*
 * Shows a slowly turning gear in the theme's primary colour.
 */
#include "pkg_widgets/vx_processing_animation.hpp"

#include "pkg_themes/theme.hpp"
#include "pkg_widgets/vx_spinner.hpp"

VXProcessingAnimation::VXProcessingAnimation(const VXContext& context, double size) {
  // One turn takes 3600 ms, so the gear moves 10 degrees every 100 ms. The colour is read once, at
  // construction.
  auto* spinner =
      Gtk::manage(new VXSpinner(context, {.icon = VXIcons::gear,
                                          .turnMs = 3600,
                                          .size = size,
                                          .color = vx::Theme::of(context).colorScheme.primary}));
  pack_start(*spinner, Gtk::PACK_SHRINK);
  spinner->show();
}
