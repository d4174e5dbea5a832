#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pkg_state_management/vx_context.hpp"

class SelectDialog;
class VXDisabled;
class VXText;

// How the choices are presented.
enum class Mode { MENU };
std::string toString(Mode mode);

// On which sides of the window the menu keeps clear of the system's insets.
struct PopupSafeArea {
  bool left = false, top = false, right = false, bottom = false;
};

// The field and its menu, over the items' texts; DropdownSelection<T> adds the item type.
class DropdownSelectionBase : public Gtk::Box {
 public:
  DropdownSelectionBase(const VXContext& context, bool disabled);
  ~DropdownSelectionBase() override;

  // Opens the menu under the field, as a tap on the field or its button does.
  void openMenu();
  // Closes an open menu without a choice, as a tap outside it or Escape does.
  void dismissMenu();
  bool menuOpen() const { return panel_ != nullptr || popover_ != nullptr; }
  bool focused() const { return focused_; }
  bool disabled() const { return disabled_; }
  const std::string& shownText() const { return shownText_; }
  // The list part while the menu is open, else nothing.
  SelectDialog* dialog() { return dialog_; }
  // Where the open menu shows: the panel in the window's overlay, placed flush under the field by
  // DropdownSelectionLayout::menuPosition; nothing while closed. A field outside any overlay opens
  // the menu in a popover instead (popover()).
  Gtk::Widget* menuPanel() { return panel_; }
  Gtk::Overlay* menuHost() { return host_; }
  Gtk::Popover* popover() { return popover_; }

 protected:
  void setTexts(std::vector<std::string> texts) { texts_ = std::move(texts); }
  void setShown(std::optional<std::string> text);
  void setDisabled(bool disabled);
  // A choice made in the menu, by index into the texts.
  virtual void chosen(std::size_t index) = 0;

 private:
  void build();
  void handleFocus(bool focused);
  void closeMenu();
  void onChanged(std::size_t index);
  Gdk::Rectangle menuRectangle();
  void showInOverlay(Gtk::Overlay& host, SelectDialog& dialog);
  void showInPopover(SelectDialog& dialog);

  VXContext context_;
  std::vector<std::string> texts_;
  std::string shownText_;
  bool empty_ = true;
  bool disabled_;
  bool focused_ = false;
  Gtk::EventBox tap_;
  Gtk::Frame frame_;
  Gtk::Box row_;
  VXText* text_ = nullptr;
  VXDisabled* dimmer_ = nullptr;
  // The frame's border style, loaded again at each build (one provider for the field's life).
  Glib::RefPtr<Gtk::CssProvider> css_;
  Gtk::Overlay* host_ = nullptr;
  sigc::connection positionConnection_;
  // Escape in the window closes the open menu, as a tap outside it does.
  sigc::connection escapeConnection_;
  Gtk::EventBox* barrier_ = nullptr;
  Gtk::Widget* panel_ = nullptr;
  Gtk::Popover* popover_ = nullptr;
  SelectDialog* dialog_ = nullptr;
  // Deferred calls of the menu check it: a field that is gone is left alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
struct DropdownSelectionFields {
  std::vector<T> items{};
  std::optional<T> selectedItem{};
  // Told of each choice made in the menu.
  std::function<void(std::optional<T>)> onChanged{};
  bool disabled = false;
  Mode mode = Mode::MENU;
  // Not consulted: the menu does not mark the selected item.
  std::function<bool(const T&, const T&)> isSameItem{};
  PopupSafeArea popupSafeArea{};
};

// The kit's single-choice dropdown: the shown item in a bordered field with a drop-down button;
// a tap opens a menu under the field listing the items' texts.
template <class T>
class DropdownSelection : public DropdownSelectionBase {
 public:
  DropdownSelection(const VXContext& context, DropdownSelectionFields<T> fields)
      : DropdownSelectionBase(context, fields.disabled), fields_(std::move(fields)) {
    shown_ = fields_.selectedItem;
    apply();
  }

  // The caller built the control again: a different `selectedItem` replaces the shown item.
  void update(DropdownSelectionFields<T> fields) {
    const bool changed = !(fields.selectedItem == fields_.selectedItem);
    fields_ = std::move(fields);
    if (changed) shown_ = fields_.selectedItem;
    apply();
  }

  const std::optional<T>& shownItem() const { return shown_; }

  static std::string textOf(const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
      return std::string(item);
    } else {
      std::ostringstream out;
      out << item;
      return out.str();
    }
  }

 protected:
  void chosen(std::size_t index) override {
    if (index >= fields_.items.size()) return;
    shown_ = fields_.items[index];
    setShown(textOf(*shown_));
    if (fields_.onChanged) fields_.onChanged(shown_);
  }

 private:
  void apply() {
    std::vector<std::string> texts;
    texts.reserve(fields_.items.size());
    for (const T& item : fields_.items) texts.push_back(textOf(item));
    setTexts(std::move(texts));
    setShown(shown_ ? std::optional<std::string>(textOf(*shown_)) : std::nullopt);
    setDisabled(fields_.disabled);
  }

  DropdownSelectionFields<T> fields_;
  std::optional<T> shown_;
};
