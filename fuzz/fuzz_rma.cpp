// Fuzzes the model-description reader and the tokenizer on raw text and on mutations of a valid description.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "ModelWriter.h"
#include "res/RmaRes.h"
#include "res/Tokenizer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::string seed = [] {
    modelwriter::Rma d;
    d.models = {"a.rsx", "\"b c\".rsx"};
    d.actions = {{0, 4, 1, 2, {0, 1, 2}, 0}, {3, 5, 6, 7, {}, 1}};
    return modelwriter::WriteRma(d) + "// note\n#bogus \"x\n";
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& input : {text, MutateSeed(seed, data, size)}) {
    CRmaRes rma;
    rma.Parse(input);
    CTokenizer tokens;
    SplitTokens(tokens, input);
  }
  return 0;
}
