// The exported text flow functions; like the others they forward to the engine and apply the
// error policy.
#include <vector>

#include "api_guard.hpp"
#include "textflow.hpp"

using pdf_engine_api::guarded;
using pdf_engine_api::text;

extern "C" {

// Passes text flow calls to the engine under the same guard, with a flow handle linking creation,
// repeated fits, queries and deletion. The runs variant does more: it checks the caller's C arrays
// and rebuilds them as FlowRun objects before the engine sees them.
PDF_API int PDF_create_textflow(PDF* p, const char* text_, int /*len*/, const char* optlist) {
  return guarded(p, "PDF_create_textflow", -1, [&](pdf_engine::Engine& e) {
    return e.createTextflow(text(text_), text(optlist));
  });
}

PDF_API int PDF_create_textflow_runs(PDF* p, const PDF_textflow_run* runs, int count,
                                     const char* macros, const char* optlist) {
  return guarded(p, "PDF_create_textflow_runs", -1, [&](pdf_engine::Engine& e) {
    // Tested before the cast below, where a negative count would become a huge size. A count of 0
    // passes even with NULL runs and gives a flow without runs.
    if (count < 0 || (count > 0 && !runs)) throw std::invalid_argument("No runs");
    std::vector<pdf_engine::FlowRun> flowRuns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const PDF_textflow_run& run = runs[i];
      pdf_engine::FlowRun& flowRun = flowRuns[static_cast<size_t>(i)];
      // A non-NULL options array wins over optlist, even with optioncount 0; optioncount is not
      // looked at otherwise.
      if (run.options) {
        if (run.optioncount < 0) throw std::invalid_argument("A run with a negative count");
        flowRun.hasItems = true;
        flowRun.options.reserve(static_cast<size_t>(run.optioncount));
        for (int k = 0; k < run.optioncount; ++k) {
          const PDF_textflow_option& option = run.options[k];
          // Throwing inside the lambda puts bad input under the error policy too. The runs
          // converted so far are dropped and no flow is created.
          if (!option.key || !*option.key) throw std::invalid_argument("An option without a key");
          if (option.value) {
            flowRun.options.push_back({option.key, option.value, false});
          } else {
            // The last field marks a key that came without a value: charref with NULL becomes
            // {charref, true, true}, while an explicit "true" is stored with false.
            flowRun.options.push_back({option.key, "true", true});
          }
        }
      } else if (run.optlist) {
        // The flag keeps an empty list distinct from no list at all.
        flowRun.hasOptlist = true;
        flowRun.optlist = run.optlist;
      }
      if (run.text) flowRun.text = run.text;
    }
    return e.createTextflowRuns(std::move(flowRuns), text(macros), text(optlist));
  });
}

PDF_API const char* PDF_fit_textflow(PDF* p, int textflow, double llx, double lly, double urx,
                                     double ury, const char* optlist) {
  if (!p) return nullptr;
  // Under errorpolicy=return a failure answers "", which is none of the stop reasons, so a loop
  // waiting for "_stop" must also end on it.
  return guarded(p, "PDF_fit_textflow", "", [&](pdf_engine::Engine& e) {
    return e.fitTextflow(textflow, llx, lly, urx, ury, text(optlist)).c_str();
  });
}

PDF_API void PDF_delete_textflow(PDF* p, int textflow) {
  pdf_engine_api::guardedVoid(p, "PDF_delete_textflow",
                              [&](pdf_engine::Engine& e) { e.deleteTextflow(textflow); });
}

PDF_API double PDF_info_textflow(PDF* p, int textflow, const char* keyword) {
  return guarded(p, "PDF_info_textflow", -1.0,
                 [&](pdf_engine::Engine& e) { return e.infoTextflow(textflow, text(keyword)); });
}

PDF_API double PDF_info_matchbox(PDF* p, const char* boxname, int /*len*/, int num,
                                 const char* keyword) {
  return guarded(p, "PDF_info_matchbox", -1.0, [&](pdf_engine::Engine& e) {
    return e.infoMatchbox(text(boxname), num, text(keyword));
  });
}

}  // extern "C"
