#pragma once

#include <functional>

class VXContext;
namespace Gtk {
class Widget;
}

// Extra controls of the work page's header.
struct HeaderWidgetsBuilder {
  std::function<Gtk::Widget*(const VXContext&)> build;
};

// Extra controls of the work page's footer.
struct FooterWidgetsBuilder {
  std::function<Gtk::Widget*(const VXContext&)> build;
};

// Wraps the root control once before it is run.
struct ApplicationWrapperBuilder {
  std::function<Gtk::Widget*(Gtk::Widget*)> build;
};
