#pragma once

// Finding widgets of one kind in a built tree, for GUI tests. Header-only: only GUI tests, which
// link gtkmm, include it.

#include <gtkmm.h>

#include <vector>

namespace kvtest {

// Every widget under `root` (itself included) that is a `T`, in tree order.
template <class T>
std::vector<T*> findAll(Gtk::Widget& root) {
  std::vector<T*> found;
  if (auto* t = dynamic_cast<T*>(&root)) found.push_back(t);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (T* t : findAll<T>(*child)) found.push_back(t);
    }
  }
  return found;
}

// The one `T` under `root`, or null when there is none or more than one.
template <class T>
T* findOne(Gtk::Widget& root) {
  std::vector<T*> found = findAll<T>(root);
  return found.size() == 1 ? found[0] : nullptr;
}

}  // namespace kvtest
