#include <algorithm>

#include "engine_error.hpp"
#include "pdf_engine.hpp"

namespace pdf_engine {

void Engine::createAnnotation(double llx, double lly, double urx, double ury, std::string_view type,
                              std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = OptionList::parse(optlist);
  if (type == "Text") {
    options.requireKnown({"contents", "name", "title", "open", "iconname", "annotcolor"});
  } else if (type == "Popup") {
    options.requireKnown({"name", "open", "parentname", "annotcolor"});
  } else {
    throw EngineError("Annotation type '" + std::string(type) + "' is not supported");
  }
  // The rectangle is given in the current coordinates; PDF wants default ones.
  double xs[4], ys[4];
  userToDefault(llx, lly, xs[0], ys[0]);
  userToDefault(urx, lly, xs[1], ys[1]);
  userToDefault(urx, ury, xs[2], ys[2]);
  userToDefault(llx, ury, xs[3], ys[3]);
  QPDFObjectHandle rect = QPDFObjectHandle::newArray();
  rect.appendItem(QPDFObjectHandle::newReal(*std::min_element(xs, xs + 4), 4, true));
  rect.appendItem(QPDFObjectHandle::newReal(*std::min_element(ys, ys + 4), 4, true));
  rect.appendItem(QPDFObjectHandle::newReal(*std::max_element(xs, xs + 4), 4, true));
  rect.appendItem(QPDFObjectHandle::newReal(*std::max_element(ys, ys + 4), 4, true));

  QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
  annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
  annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/" + std::string(type)));
  annotation.replaceKey("/Rect", rect);
  if (auto name = options.tryString("name")) {
    annotation.replaceKey("/NM", QPDFObjectHandle::newUnicodeString(*name));
  }
  annotation.replaceKey("/Open", QPDFObjectHandle::newBool(options.boolOr("open", false)));
  if (options.has("annotcolor")) {
    // {gray g}, {rgb r g b} or {cmyk c m y k}: the annotation's colour array.
    std::vector<std::string> items = options.getList("annotcolor");
    size_t wanted = items.empty()        ? 0
                    : items[0] == "gray" ? 1
                    : items[0] == "rgb"  ? 3
                    : items[0] == "cmyk" ? 4
                                         : 0;
    if (wanted == 0 || items.size() != wanted + 1) {
      throw EngineError("Option 'annotcolor' expects {gray g}, {rgb r g b} or {cmyk c m y k}");
    }
    QPDFObjectHandle color = QPDFObjectHandle::newArray();
    for (size_t i = 1; i < items.size(); ++i) {
      auto value = OptionList::parseNumber(items[i]);
      if (!value || *value < 0 || *value > 1) {
        throw EngineError("Option 'annotcolor' has the component '" + items[i] + "'");
      }
      color.appendItem(QPDFObjectHandle::newReal(*value, 4, true));
    }
    annotation.replaceKey("/C", color);
  }
  if (type == "Text") {
    annotation.replaceKey("/Contents",
                          QPDFObjectHandle::newUnicodeString(options.stringOr("contents", "")));
    if (auto title = options.tryString("title")) {
      annotation.replaceKey("/T", QPDFObjectHandle::newUnicodeString(*title));
    }
    annotation.replaceKey("/Name",
                          QPDFObjectHandle::newName("/" + options.stringOr("iconname", "Note")));
  }
  annotation = doc_->pdf.indirect(annotation);
  if (auto parentName = options.tryString("parentname")) {
    auto parent = std::find_if(
        page_->annotations.begin(), page_->annotations.end(), [&](QPDFObjectHandle& a) {
          return a.getKey("/Subtype").isNameAndEquals("/Text") && a.getKey("/NM").isString() &&
                 a.getKey("/NM").getUTF8Value() == *parentName;
        });
    if (parent == page_->annotations.end()) {
      throw EngineError("No Text annotation named '" + *parentName + "' on this page");
    }
    annotation.replaceKey("/Parent", *parent);
    parent->replaceKey("/Popup", annotation);
  }
  page_->annotations.push_back(annotation);
}

}  // namespace pdf_engine
