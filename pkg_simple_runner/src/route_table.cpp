/*
 * Looks up a page builder by route name and runs it; a missing or empty builder throws StateError.
 */
#include "pkg_simple_runner/route_table.hpp"

#include "pkg_core/vx_exception.hpp"

Gtk::Widget* RouteTable::build(const std::string& name, const VXContext& context) const {
  const auto it = routes.find(name);
  if (it == routes.end() || !it->second) throw vx::StateError("No page for the route " + name);
  return it->second(context);
}
