#include "pkg_pdflib/generator/tokens/page.hpp"

#include <string>
#include <vector>

#include "pdi_source.hpp"
#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "resource_files.hpp"

namespace pdflib::generator {

namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

vx::Future<void> Page::onBegin() {
  // The start is announced before anything of the page is read or drawn: a listener may still
  // give the page its children (see TokenPlayer::doPlay).
  return controller().dispatchControllerStartPage().then([this] {
    ScriptController& c = controller();
    DictData& d = c.dictData;
    PdflibWrapper& w = c.wrapper;
    ScriptableVariable variable(JsonMap{}, c);
    std::string o = variable.getOptions(options);
    double width = variable.getDouble(this->width);
    double height = variable.getDouble(this->height);

    if (!mediabox.empty() && !contains(o, "mediabox=")) {
      o += " mediabox={" + mediabox + "}";
      d.mediaBox = MediaBox::fromString(mediabox);
      width = d.mediaBox.size.width;
      height = d.mediaBox.size.height;
    } else if (!contains(o, "mediabox=")) {
      o += " mediabox={0.0 0.0 " + shortestDecimal(width) + " " + shortestDecimal(height) + "}";
      d.mediaBox = MediaBox(0, 0, width, height);
    }
    const std::pair<const std::string*, const char*> boxes[] = {
        {&cropbox, "cropbox"}, {&trimbox, "trimbox"}, {&bleedbox, "bleedbox"}, {&artbox, "artbox"}};
    for (const auto& [box, key] : boxes) {
      if (!box->empty() && !contains(o, std::string(key) + "=")) {
        o += " " + std::string(key) + "={" + *box + "}";
      }
    }
    c.pageTopdown = StringExtension::containsIgnoreCase(o, "topdown=true");
    w.begin_page_ext(width, height, o);

    const bool topdown = contains(o, "topdown=true");
    const bool from9 = w.get_majorversion() >= 9;
    // An imported page grows upwards from its reference point on top-down pages too, so there
    // the master and template pages are fitted at the page's lower-left corner to cover it.
    const auto fitOnPage = [&w, topdown, height](DictData::Handle imported,
                                                 const std::string& fit) {
      if (!topdown) return w.fit_pdi_page(imported, fit);
      w.save();
      w.translate(0, height);
      w.fit_pdi_page(imported, fit);
      w.restore();
    };
    // A master or template page that cannot be opened is reported and the page goes on
    // without it; its document's own failure was reported when it was loaded.
    std::vector<std::string> failures;
    const auto openSourcePage = [&](DictData::Handle document, std::int64_t number,
                                    const std::string& options) -> DictData::Handle {
      const auto opened = pdi_source::openPage(w, document, number, options);
      if (opened.handle == -1) {
        failures.push_back(pdi_source::pageFailure(d.sourcePaths.valueOr(document, ""),
                                                   std::to_string(number), opened.error));
      }
      return opened.handle;
    };
    if (!master.empty()) {
      const std::string numbers = masterpages.empty() ? std::to_string(masterpage) : masterpages;
      const DictData::Handle document = d.masterpageHandles.valueOr("masterpage_" + master, -1);
      if (document != -1) {
        std::size_t start = 0;
        while (true) {
          const std::size_t comma = numbers.find(',', start);
          const std::int64_t number = StringExtension::toInt(numbers.substr(start, comma - start));
          const DictData::Handle opened = openSourcePage(document, number, "");
          if (opened != -1) {
            d.masterPageHandle = opened;
            fitOnPage(d.masterPageHandle, from9 && !topdown ? "adjustpage" : "");
          }
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      }
    }
    // A template whose loading failed is recorded as -1: reported then, left out here.
    const DictData::Handle* loaded = d.templateHandles.find(template_);
    if (!template_.empty() && !(loaded && *loaded == -1)) {
      const DictData::Handle document = loaded ? *loaded : -1;
      const bool trim = contains(o, "trimbox");
      const std::string openOptions = trim ? "" : "cloneboxes=true";
      // A template that no token loaded fails in the library, as a fault of the script.
      d.templatePageHandle = loaded ? openSourcePage(document, templatepage, openOptions)
                                    : w.open_pdi_page(document, templatepage, openOptions);
      d.templatePageDocuments.set(d.templatePageHandle, document);
      if (d.templatePageHandle != -1) {
        std::string fit;
        if (!topdown) {
          if (!trim) {
            fit = from9 ? "cloneboxes=true" : "cloneboxes=true adjustpage";
          } else if (!from9) {
            fit = "adjustpage";
          }
        }
        fitOnPage(d.templatePageHandle, fit);
      }
    }
    vx::Future<void> reported = vx::Future<void>::value();
    for (const std::string& failure : failures) {
      reported = reported.then([&c, failure] { return reportSourceError(c, failure); });
    }
    return reported;
  });
}

vx::Future<void> Page::onEnd() {
  return controller().dispatchControllerEndPage().then([this] {
    ScriptController& c = controller();
    DictData& d = c.dictData;
    PdflibWrapper& w = c.wrapper;
    if (c.root->showgrid) _doDrawGrid();
    if (d.masterPageHandle != -1) {
      w.close_pdi_page(d.masterPageHandle);
      d.masterPageHandle = -1;
    }
    const std::string endOptions =
        d.blocksContainer == -1 ? "" : "blocks=" + std::to_string(d.blocksContainer);
    d.blocksContainer = -1;
    if (d.templatePageHandle != -1) {
      w.close_pdi_page(d.templatePageHandle);
      d.templatePageHandle = -1;
    }
    w.end_page_ext(endOptions);
    return c.dispatchTaskBatchProgression();
  });
}

void Page::_doDrawGrid() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  ScriptableVariable variable(JsonMap{}, c);
  const bool topdown = contains(variable.getOptions(options), "topdown=true");
  w.save();
  w.set_gstate(w.create_gstate("opacitystroke=0.5"));
  w.setlinewidth(0.2);
  const double grey = 192.0 / 255.0;
  w.setcolor("stroke", "rgb", grey, grey, grey, 0);
  double step = c.root->gridsize;
  if (step < 0 || step > 256) step = 10;
  // A zero step would never advance; such a grid is left out.
  if (step > 0) {
    const double width = variable.getDouble(this->width);
    const double height = variable.getDouble(this->height);
    for (double x = 0; x < width; x += step) {
      w.moveto(x, 0);
      w.lineto(x, height);
    }
    for (double s = 0; s < height; s += step) {
      const double y = topdown ? s : height - s;
      w.moveto(0, y);
      w.lineto(width, y);
    }
  }
  w.stroke();
  w.restore();
}

}  // namespace pdflib::generator
