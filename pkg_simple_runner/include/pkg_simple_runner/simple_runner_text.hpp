#pragma once

#include <string>

class VXContext;

// The framework's language-dependent texts. Implementations hold no state; a run carries the one
// that was current at its start to the worker thread.
class SimpleRunnerText {
 public:
  virtual ~SimpleRunnerText() = default;

  // The texts provided in the context; throws when none is provided.
  static const SimpleRunnerText& of(const VXContext& context);

  virtual bool isDutch() const = 0;

  virtual std::string startProcessing() const = 0;
  virtual std::string processing() const = 0;
  virtual std::string error() const = 0;
  virtual std::string aborted() const = 0;
  virtual std::string ready() const = 0;
  virtual std::string readyElapsed(const std::string& elapsed) const = 0;
  virtual std::string completedWithErrors() const = 0;
  virtual std::string completedWithWarnings() const = 0;
  virtual std::string brewUpgradeNotice() const = 0;
  virtual std::string sqlStartError() const = 0;
  virtual std::string outputFile(const std::string& path) const = 0;
  virtual std::string missingHeaders(const std::string& name, const std::string& headers) const = 0;
  virtual std::string fileNotFound(const std::string& name) const = 0;
};

class SimpleRunnerTextEn : public SimpleRunnerText {
 public:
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
    return "Please consider updating your brew dependencies in a terminal with the `brew upgrade` "
           "command...";
  }
  std::string sqlStartError() const override {
    return "Error: Cannot start SQL service connector. Address already in use.";
  }
  std::string outputFile(const std::string& path) const override { return "Output file: " + path; }
  std::string missingHeaders(const std::string& name, const std::string& headers) const override {
    return "Missing " + name + " headers: " + headers;
  }
  std::string fileNotFound(const std::string& name) const override {
    return "Error: file not found: (" + name + ").";
  }
};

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
};

// "en" (any region) gives the English texts, "nl" the Dutch ones; any other language throws
// std::invalid_argument naming the locale. Accepts "nl_NL", "en-US", "nl".
const SimpleRunnerText& lookupSimpleRunnerText(const std::string& locale);
