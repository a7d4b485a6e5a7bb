// Fuzzes the XB import: conversion of an XB text, label placement and
// renaming, and the transfer to SXB.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/uimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  uimport::REGISTERDBG([](int32_t, const std::string&) {});
  std::vector<std::string> lines = uimport::convertXb(text);
  // Every label gets a new name, and one of them an existing label's name.
  std::vector<uimport::TLabelRow>& labels = uimport::labelList();
  for (size_t i = 0; i < labels.size(); ++i) labels[i].NewLabel = "L" + std::to_string(i);
  if (labels.size() > 1) labels[0].NewLabel = labels[1].Current;
  uimport::applyNewLabels(lines);
  const std::vector<std::string> sxb = uimport::transferToSxb(lines);
  (void)uimport::joinLines(sxb);
  return 0;
}
