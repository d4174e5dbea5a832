#pragma once

// The draggable description sheet: its collapsed share of the available height, the progress
// it reports and its look for a given extent.
struct FeedbackSheetGeometry {
  double screenHeight;
  double topInset = 0;
  double bottomInset = 0;

  // A quarter of the screen height, whatever the band and the bottom inset take away.
  double collapsedFraction() const {
    return 0.25 * screenHeight / (screenHeight - topInset - bottomInset);
  }
  double progress(double extent) const {
    const double c = collapsedFraction();
    return (extent - c) / (1 - c);
  }
  double panelHeight(double extent) const {
    return extent * (screenHeight - topInset - bottomInset);
  }
  // Released panels snap to the nearer of collapsed and full.
  double snap(double extent) const {
    const double c = collapsedFraction();
    return extent - c < 1 - extent ? c : 1.0;
  }
  static double topCornerRadius(double progress) { return 20 * (1 - progress); }
};
