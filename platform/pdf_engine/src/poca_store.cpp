/*
 * Builds PDF dictionaries and arrays from option lists and turns them into qpdf objects on
 * request. create and insert parse a list and hand it to insertInto, which checks each value
 * against its type and stores it as text; a nested container is stored as its handle. toObject
 * later follows these handles through containerObject and valueObject, which call each other.
 * Since nesting goes by handle, entries added to an inner container after its insertion still
 * appear in the result, and an inner container removed before toObject runs makes it throw.
 */
#include "poca_store.hpp"

#include <cmath>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

const std::initializer_list<std::string_view> kTypes = {"boolean", "integer", "float", "name",
                                                        "string",  "array",   "dict"};

}  // namespace

PocaStore::Container& PocaStore::find(int handle) {
  auto it = containers_.find(handle);
  if (it == containers_.end())
    throw EngineError("Unknown container handle " + std::to_string(handle));
  return it->second;
}

const PocaStore::Container& PocaStore::find(int handle) const {
  // Without the cast this would call itself for ever. The overload it reaches only looks up, so
  // nothing is modified.
  return const_cast<PocaStore*>(this)->find(handle);
}

bool PocaStore::isDict(int handle) const { return find(handle).dict; }

int PocaStore::create(std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"containertype", "usage", "type", "key", "value", "values", "direct"});
  Container container;
  container.dict = options.keywordOr("containertype", {"dict", "array"}, "") == "dict";
  if (!options.has("containertype")) throw EngineError("Option 'containertype' is required");
  options.keywordOr("usage", {"blocks"}, "blocks");
  if (options.has("type")) insertInto(container, options);
  // Stored only once a first entry has been accepted: a throw above leaves no container and uses
  // up no handle.
  containers_[next_] = std::move(container);
  return next_++;
}

void PocaStore::insert(int handle, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"type", "key", "value", "values", "direct"});
  insertInto(find(handle), options);
}

void PocaStore::insertInto(Container& container, const OptionList& options) {
  std::string type = options.keywordOr("type", kTypes, "");
  if (type.empty()) throw EngineError("Option 'type' is required");
  bool direct = options.boolOr("direct", true);
  std::vector<std::string> texts;
  if (options.has("values")) {
    if (container.dict) throw EngineError("Option 'values' needs an array container");
    texts = options.getList("values");
  } else {
    texts.push_back(options.getString("value"));
  }
  std::string key;
  if (container.dict) {
    key = options.getString("key");
    if (key.empty()) throw EngineError("Option 'key' is empty");
  }
  for (const std::string& text : texts) {
    // The -1 marks a value that is no container; remove relies on it to pass over simple entries.
    Value value{type, text, -1, direct};
    if (type == "array" || type == "dict") {
      auto number = OptionList::parseNumber(text);
      if (!number) throw EngineError("Container value '" + text + "' is no handle");
      value.container = static_cast<int>(*number);
      // find throws for an unknown handle, so the inner container exists at this moment and has
      // the stated type. A later remove can still delete it.
      if (find(value.container).dict != (type == "dict")) {
        throw EngineError("Container " + text + " is not of type " + type);
      }
    } else if (type == "integer" || type == "float") {
      auto number = OptionList::parseNumber(text);
      // A value of 3.0 passes as an integer; 3.5 does not, as its floor is 3.
      if (!number || (type == "integer" && *number != std::floor(*number))) {
        throw EngineError("Value '" + text + "' is no " + type);
      }
    } else if (type == "boolean" && text != "true" && text != "false") {
      throw EngineError("Value '" + text + "' is no boolean");
    }
    if (container.dict) {
      // A key set again replaces its value.
      bool replaced = false;
      for (auto& entry : container.entries) {
        if (entry.first == key) {
          entry.second = value;
          replaced = true;
        }
      }
      if (!replaced) container.entries.emplace_back(key, value);
    } else {
      // Array entries carry an empty key, which containerObject ignores; their order here is the
      // order in the PDF array.
      container.entries.emplace_back(std::string(), value);
    }
  }
}

void PocaStore::remove(int handle, std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"recursive"});
  bool recursive = options.boolOr("recursive", false);
  // Copied because the loop below needs the entries after the map has dropped them. Erasing before
  // the loop also ends the recursion for a container that holds itself: its handle is no longer
  // found.
  Container container = find(handle);
  containers_.erase(handle);
  if (!recursive) return;
  for (const auto& entry : container.entries) {
    // A container inserted twice, or already deleted, is skipped.
    if (entry.second.container >= 0 && containers_.count(entry.second.container)) {
      // The same option list goes down, so recursive stays set at deeper levels.
      remove(entry.second.container, optlist);
    }
  }
}

QPDFObjectHandle PocaStore::valueObject(const Value& value, QPDF& pdf, int depth) const {
  if (value.type == "boolean") return QPDFObjectHandle::newBool(value.text == "true");
  if (value.type == "integer") {
    return QPDFObjectHandle::newInteger(
        static_cast<long long>(*OptionList::parseNumber(value.text)));
  }
  if (value.type == "float") {
    return QPDFObjectHandle::newReal(*OptionList::parseNumber(value.text), 5, true);
  }
  if (value.type == "name") return QPDFObjectHandle::newName("/" + value.text);
  if (value.type == "string") return QPDFObjectHandle::newUnicodeString(value.text);
  // Only array and dict values get this far. Depth grows here alone, so it counts container
  // levels, not entries.
  QPDFObjectHandle object = containerObject(value.container, pdf, depth + 1);
  // Each use builds its own object: a container inserted twice with direct=false becomes two
  // indirect objects.
  return value.direct ? object : pdf.makeIndirectObject(object);
}

QPDFObjectHandle PocaStore::containerObject(int handle, QPDF& pdf, int depth) const {
  // toObject starts at 0, so 33 levels pass and the next one throws, which stops a cycle before it
  // exhausts the stack.
  if (depth > 32) throw EngineError("Containers nest too deeply (a container inside itself?)");
  const Container& container = find(handle);
  if (container.dict) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : container.entries) {
      dict.replaceKey("/" + key, valueObject(value, pdf, depth));
    }
    return dict;
  }
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (const auto& entry : container.entries)
    array.appendItem(valueObject(entry.second, pdf, depth));
  return array;
}

QPDFObjectHandle PocaStore::toObject(int handle, QPDF& pdf) const {
  return containerObject(handle, pdf, 0);
}

}  // namespace pdf_engine
