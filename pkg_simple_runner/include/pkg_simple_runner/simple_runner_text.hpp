/*
 * Gives the runner its user-facing wording in English and Dutch behind one abstract interface, so
 * callers ask for a text by its meaning and not by its language. The object comes from the context
 * through of() or from a locale name through lookupSimpleRunnerText(), and WorkerParameters
 * carries a pointer to it into a run. Some methods return a complete notice, while others return a
 * fragment whose punctuation is made to join its neighbours. Changing a full stop, colon or
 * leading space in one language can therefore break a joined sentence.
 */
#pragma once

#include <string>

// of() takes a reference, so this declaration is enough and the header does not have to pull in
// the state management package.
class VXContext;

// The framework's language-dependent texts. Implementations hold no state; a run carries the one
// that was current at its start to the worker thread.
class SimpleRunnerText {
 public:
  // Virtual, so that deleting an implementation through a pointer to this base is well defined.
  virtual ~SimpleRunnerText() = default;

  // The texts provided in the context; throws when none is provided.
  static const SimpleRunnerText& of(const VXContext& context);

  // Separates Dutch from everything else: a third language would have to answer false, just as
  // English does.
  virtual bool isDutch() const = 0;

  // A text added as pure virtual needs an override in both language classes. A class that lacks
  // one stays abstract and cannot be instantiated, so the gap shows up when compiling.
  virtual std::string startProcessing() const = 0;
  virtual std::string processing() const = 0;
  virtual std::string error() const = 0;
  virtual std::string aborted() const = 0;
  virtual std::string ready() const = 0;
  // `elapsed` arrives already formatted and is placed between parentheses unchanged:
  // "0:01:05.000000" gives "Ready (0:01:05.000000)" in English.
  virtual std::string readyElapsed(const std::string& elapsed) const = 0;
  virtual std::string completedWithErrors() const = 0;
  virtual std::string completedWithWarnings() const = 0;
  virtual std::string brewUpgradeNotice() const = 0;
  virtual std::string sqlStartError() const = 0;
  virtual std::string outputFile(const std::string& path) const = 0;
  // `headers` is one string that is inserted as it is, so the caller has to join several header
  // names with separators first.
  virtual std::string missingHeaders(const std::string& name, const std::string& headers) const = 0;
  virtual std::string fileNotFound(const std::string& name) const = 0;

  // The notices of a user's file that could not be read or written: what was not done, the file,
  // the reason in plain words and what to do.
  virtual std::string themeNotStored() const = 0;
  virtual std::string languageNotStored() const = 0;
  virtual std::string runLogNotWritten() const = 0;
  virtual std::string preferencesNotRead() const = 0;
  virtual std::string formNotSaved() const = 0;
  // From here up to makeWritable() the texts are full sentences with their own full stop. The
  // notices before them, from themeNotStored() to formNotSaved(), end without one, so code that
  // joins the two kinds has to add the punctuation between them.
  virtual std::string choiceHoldsUntilClose() const = 0;
  virtual std::string defaultsUsed() const = 0;
  // Tells the user to start again "after", which makes sense only behind a sentence that names the
  // thing to do first, such as makeWritable() or remedy().
  virtual std::string runNotStarted() const = 0;
  virtual std::string runLogStillShown() const = 0;
  virtual std::string makeWritable() const = 0;
  // What to do about a file that could not be read or written for the system's error `code`
  // (a folder in its place: remove or rename it; a full disk: make room); makeWritable() for
  // the others.
  virtual std::string remedy(int code) const = 0;
  // A system error number in plain words; `fallback` (the system's own words) for the others.
  virtual std::string systemReason(int code, const std::string& fallback) const = 0;
  // An output file that could not be written, with the reason in plain words and what to do
  // about the system's error `code`.
  virtual std::string cannotWrite(const std::string& file, int code,
                                  const std::string& reason) const = 0;
  // The ready notice of a run that ended with errors, or that was aborted.
  virtual std::string readyWithErrors() const = 0;
  // Differs from completedWithWarnings() in that it also sends the user to the log.
  virtual std::string readyWithWarnings() const = 0;
  // A ".gui" form state that was not taken, and why.
  virtual std::string guiNotTaken(const std::string& file) const = 0;
  // The reasons from here to guiUnreadable() start in lower case and have no full stop, because
  // they fit between guiNotTaken(), which ends in a colon and a space, and guiRepair(), which
  // opens with a full stop.
  virtual std::string guiNotRegular() const = 0;
  virtual std::string guiTooLarge() const = 0;
  virtual std::string guiDamaged() const = 0;
  virtual std::string guiNoForm() const = 0;
  // `list` says what was expected, not what was found: true reports that the value is not a list
  // of texts, false that it is not a text.
  virtual std::string guiWrongType(const std::string& key, bool list) const = 0;
  virtual std::string guiNulInText(const std::string& key) const = 0;
  // `reason` ends up inside parentheses in mid-sentence, so it should come without a closing full
  // stop.
  virtual std::string guiUnreadable(const std::string& reason) const = 0;
  // What to do, naming the field as the form labels it.
  virtual std::string guiRepair(const std::string& fieldLabel) const = 0;
  // A campaign folder without order exports.
  virtual std::string nothingToDo(const std::string& folder) const = 0;
};

class SimpleRunnerTextEn : public SimpleRunnerText {
 public:
  // Hands out a const reference, so callers share the object and do not own it. A run keeps a
  // plain pointer to its texts, which means the object must outlive that run.
  static const SimpleRunnerTextEn& instance();

  bool isDutch() const override { return false; }
  std::string startProcessing() const override { return "Start processing"; }
  std::string processing() const override { return "Processing"; }
  std::string error() const override { return "Error"; }
  std::string aborted() const override {
    return "Processing is aborted, output may be incomplete (or removed)!";
  }
  std::string ready() const override { return "Ready"; }
  std::string readyElapsed(const std::string& elapsed) const override {
    return "Ready (" + elapsed + ")";
  }
  std::string completedWithErrors() const override { return "Completed with errors"; }
  std::string completedWithWarnings() const override { return "Completed with warnings"; }
  std::string brewUpgradeNotice() const override {
    // Adjacent literals are joined with nothing between them, so the space that ends the first one
    // must stay.
    return "Please consider updating your brew dependencies in a terminal with the `brew upgrade` "
           "command...";
  }
  std::string sqlStartError() const override {
    return "Error: Cannot start SQL service connector. Address already in use.";
  }
  std::string outputFile(const std::string& path) const override { return "Output file: " + path; }
  std::string missingHeaders(const std::string& name, const std::string& headers) const override {
    // With name "orders" and headers "id, date" this gives "Missing orders headers: id, date".
    return "Missing " + name + " headers: " + headers;
  }
  std::string fileNotFound(const std::string& name) const override {
    return "Error: file not found: (" + name + ").";
  }
  std::string themeNotStored() const override { return "The light or dark choice was not saved"; }
  std::string languageNotStored() const override { return "The language choice was not saved"; }
  std::string runLogNotWritten() const override { return "The run's log file was not written"; }
  std::string preferencesNotRead() const override { return "The preferences could not be read"; }
  std::string formNotSaved() const override { return "The form could not be saved"; }
  std::string defaultsUsed() const override { return "The default settings are used meanwhile."; }
  std::string runNotStarted() const override { return "The run did not start; start again after."; }
  std::string choiceHoldsUntilClose() const override {
    return "The choice holds until the program closes.";
  }
  std::string runLogStillShown() const override { return "The log panel still shows the run."; }
  std::string makeWritable() const override {
    return "Make sure the file can be written (or remove it).";
  }
  std::string remedy(int code) const override;
  std::string systemReason(int code, const std::string& fallback) const override;
  // `code` selects only the remedy, while `reason` is printed as given. The caller must therefore
  // pass a code and a reason that belong to the same error.
  std::string cannotWrite(const std::string& file, int code,
                          const std::string& reason) const override {
    // `reason` must not end in a full stop, since one is added here, but the remedy must bring its
    // own. When remedy() falls back to makeWritable(), file "out.csv" and reason "access denied"
    // give "cannot write out.csv: access denied. Make sure the file can be written (or remove it).
    // Then start again."
    return "cannot write " + file + ": " + reason + ". " + remedy(code) + " Then start again.";
  }
  std::string readyWithErrors() const override { return "Ready, with errors: see the log..."; }
  std::string readyWithWarnings() const override { return "Ready, with warnings: see the log..."; }
  std::string guiNotTaken(const std::string& file) const override {
    return "Not taken: the saved form " + file + ": ";
  }
  std::string guiNotRegular() const override { return "it is not a regular file"; }
  std::string guiTooLarge() const override {
    return "it is larger than 1 MiB, far too large for a saved form";
  }
  std::string guiDamaged() const override { return "it is damaged (not valid JSON)"; }
  std::string guiNoForm() const override { return "it holds no form"; }
  std::string guiWrongType(const std::string& key, bool list) const override {
    // The parentheses around the choice are required, because + binds tighter than ?: and would
    // otherwise turn the whole left part into the condition.
    return "the value of \"" + key + "\" is not " + (list ? "a list of texts" : "a text");
  }
  std::string guiNulInText(const std::string& key) const override {
    return "the value of \"" + key + "\" holds a NUL character (\\u0000)";
  }
  std::string guiUnreadable(const std::string& reason) const override {
    return "it cannot be read (" + reason + ")";
  }
  std::string guiRepair(const std::string& fieldLabel) const override {
    // Opens with a full stop to close the reason before it: "it holds no form" becomes "it holds
    // no form. Repair or remove the file, ...".
    return ". Repair or remove the file, then choose the " + fieldLabel + " again.";
  }
  std::string nothingToDo(const std::string& folder) const override {
    return "Nothing to do, no *.tsv files found in " + folder +
           ". Choose the campaign folder that holds the order exports (.xml with .tsv).";
  }
};

// Mirrors the English class method for method. Dutch word order can put an argument in the middle
// of a sentence, which works because the interface passes the arguments in and does not leave
// callers to append them.
class SimpleRunnerTextNl : public SimpleRunnerText {
 public:
  static const SimpleRunnerTextNl& instance();

  bool isDutch() const override { return true; }
  std::string startProcessing() const override { return "Start verwerking"; }
  std::string processing() const override { return "Verwerken"; }
  std::string error() const override { return "Fout"; }
  std::string aborted() const override {
    return "Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!";
  }
  std::string ready() const override { return "Klaar"; }
  std::string readyElapsed(const std::string& elapsed) const override {
    return "Klaar (" + elapsed + ")";
  }
  std::string completedWithErrors() const override { return "Voltooid met fouten"; }
  std::string completedWithWarnings() const override { return "Voltooid met waarschuwingen"; }
  std::string brewUpgradeNotice() const override {
    return "Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando "
           "`brew upgrade` uit te voeren...";
  }
  // The prefix is the English "Error:" here and in fileNotFound(), while error() gives "Fout", so
  // the two are not interchangeable when matching text.
  std::string sqlStartError() const override {
    return "Error: Kan de SQL service connector niet starten. Het adres is al in gebruik.";
  }
  std::string outputFile(const std::string& path) const override {
    return "Uitvoer bestand: " + path;
  }
  std::string missingHeaders(const std::string& name, const std::string& headers) const override {
    return "Ontbrekende " + name + " koppen: " + headers;
  }
  std::string fileNotFound(const std::string& name) const override {
    return "Error: bestand niet gevonden: (" + name + ").";
  }
  std::string themeNotStored() const override {
    return "De keuze voor licht of donker is niet bewaard";
  }
  std::string languageNotStored() const override { return "De taalkeuze is niet bewaard"; }
  std::string runLogNotWritten() const override {
    return "Het logbestand van de run is niet geschreven";
  }
  std::string preferencesNotRead() const override {
    return "De voorkeuren konden niet gelezen worden";
  }
  std::string formNotSaved() const override { return "Het formulier kon niet bewaard worden"; }
  std::string defaultsUsed() const override { return "Intussen gelden de standaardinstellingen."; }
  std::string runNotStarted() const override {
    return "De run is niet gestart; start daarna opnieuw.";
  }
  std::string choiceHoldsUntilClose() const override {
    return "De keuze geldt tot het programma sluit.";
  }
  std::string runLogStillShown() const override { return "Het logpaneel toont de run nog."; }
  std::string makeWritable() const override {
    return "Zorg dat het bestand beschreven kan worden (of verwijder het).";
  }
  // cannotWrite() below inserts this result, so it has to be a complete Dutch sentence with its
  // own full stop.
  std::string remedy(int code) const override;
  std::string systemReason(int code, const std::string& fallback) const override;
  std::string cannotWrite(const std::string& file, int code,
                          const std::string& reason) const override {
    // The file name splits the verb here: "out.csv" gives "kan out.csv niet schrijven: ", followed
    // by the reason, the remedy and the request to start again.
    return "kan " + file + " niet schrijven: " + reason + ". " + remedy(code) +
           " Start daarna opnieuw.";
  }
  std::string readyWithErrors() const override { return "Klaar, met fouten: zie het log..."; }
  std::string readyWithWarnings() const override {
    return "Klaar, met waarschuwingen: zie het log...";
  }
  std::string guiNotTaken(const std::string& file) const override {
    return "Niet overgenomen: het opgeslagen formulier " + file + ": ";
  }
  std::string guiNotRegular() const override { return "het is geen gewoon bestand"; }
  std::string guiTooLarge() const override {
    return "het is groter dan 1 MiB, veel te groot voor een opgeslagen formulier";
  }
  std::string guiDamaged() const override { return "het is beschadigd (geen geldige JSON)"; }
  std::string guiNoForm() const override { return "het bevat geen formulier"; }
  std::string guiWrongType(const std::string& key, bool list) const override {
    // The negation sits inside both branches, since Dutch merges it with the article into "geen".
    // The English text can keep "is not" in front of the choice.
    return "de waarde van \"" + key + "\" is " + (list ? "geen lijst van teksten" : "geen tekst");
  }
  std::string guiNulInText(const std::string& key) const override {
    return "de waarde van \"" + key + "\" bevat een NUL-teken (\\u0000)";
  }
  std::string guiUnreadable(const std::string& reason) const override {
    return "het kan niet gelezen worden (" + reason + ")";
  }
  std::string guiRepair(const std::string& fieldLabel) const override {
    // The article "de" is fixed, so the label has to be a noun that takes it: "campagnemap" gives
    // "kies de campagnemap opnieuw".
    return ". Herstel of verwijder het bestand en kies de " + fieldLabel + " opnieuw.";
  }
  std::string nothingToDo(const std::string& folder) const override {
    // The folder is followed directly by the full stop that opens the next literal, so the path is
    // printed without quotes or a space after it.
    return "Niets te doen, geen *.tsv-bestanden gevonden in " + folder +
           ". Kies de campagnemap met de orderexports (.xml met .tsv).";
  }
};

// "en" (any region) gives the English texts, "nl" the Dutch ones; any other language throws
// std::invalid_argument naming the locale. Accepts "nl_NL", "en-US", "nl".
const SimpleRunnerText& lookupSimpleRunnerText(const std::string& locale);
