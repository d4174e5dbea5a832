#pragma once

// Base of the views of the controller, view and model split: a view is made by its controller
// state C and reads the controller's current configuration W through widget().
template <class W, class C>
class VXStatefulWidgetView {
 public:
  explicit VXStatefulWidgetView(C& state) : state(state) {}
  virtual ~VXStatefulWidgetView() = default;

  const W& widget() const { return state.widget(); }

  C& state;
};
