/*
 * Change-notifier models that count and notify, form an empty inheritance chain or throw from
 * dispose(), plus two plain structs that are not notifiers.
 */
#pragma once

#include <stdexcept>

#include "pkg_state_management/vx_change_notifier.hpp"

// Small models for the state-management tests.
class CounterModel : public VXChangeNotifier {
 public:
  int value = 0;
  bool flag = false;
  void increment() {
    ++value;
    notifyListeners();
  }
  // Notifies on each call, even when f equals the current flag.
  void setFlag(bool f) {
    flag = f;
    notifyListeners();
  }
};

class FormParametersProvider : public VXChangeNotifier {};
class MyFormParametersProvider : public FormParametersProvider {};

class ThrowingDisposeModel : public VXChangeNotifier {
 public:
  void dispose() override { throw std::runtime_error("dispose failed"); }
};

struct NullProviderStandIn {};

struct BuildInfo {
  const char* text = "plain value";
};
