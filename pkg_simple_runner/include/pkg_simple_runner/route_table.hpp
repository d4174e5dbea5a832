#pragma once

#include <functional>
#include <map>
#include <string>

class VXContext;
namespace Gtk {
class Widget;
}

// The application's pages by route name ("/runner", "/empty"); each builder makes a managed page.
struct RouteTable {
  std::map<std::string, std::function<Gtk::Widget*(const VXContext&)>> routes;

  // Throws vx::StateError for a route that has no page.
  Gtk::Widget* build(const std::string& name, const VXContext& context) const;
};
