// Fuzzes the XML reader: load, walk every element and build every text.
#include "FuzzBoxes.h"
#include "app/XMLDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Walk(XMLDocument& doc) {
  std::vector<XMLElement*> pending{&doc};
  while (!pending.empty()) {
    XMLElement* e = pending.back();
    pending.pop_back();
    (void)e->GetText();
    (void)e->FindChild(e->GetName());
    (void)e->FindNext("registrationweb");
    for (XMLElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) pending.push_back(c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  const char* text = reinterpret_cast<const char*>(data);
  XMLDocument doc;
  doc.Load(text, text + size);
  Walk(doc);
  // The same bytes inside a small valid document reach the nested paths
  // even before the fuzzer has found any markup of its own.
  std::string wrapped = "<?xml?><clientinfo><registrationweb>" + std::string(text, size) +
                        "</registrationweb><connection><aid>" + std::string(text, size) +
                        "</aid></connection></clientinfo>";
  doc.Load(wrapped.data(), wrapped.data() + wrapped.size());
  Walk(doc);
  return 0;
}
