#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pkg_state_management/vx_change_notifier.hpp"
#include "stickers/page_layout_model.hpp"

// The sticker page: an A4 sheet of rows and columns chosen by template.
class PageLayoutProvider : public VXChangeNotifier {
 public:
  static const std::vector<std::pair<std::string, PageLayoutModel>>& layouts();

  PageLayoutProvider();

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  double width() const { return 210.0; }
  double height() const { return 297.0; }
  const std::string& templateName() const { return template_; }

  // A name of `layouts`; an unknown one throws std::out_of_range.
  void setTemplate(const std::string& name);
  void setRows(int value);
  void setColumns(int value);
  // The page stays A4 whatever is set.
  void setWidth(double) {}
  void setHeight(double) {}

 private:
  int rows_ = 8;
  int columns_ = 2;
  std::string template_;
};
