/*
 * Splits string-table lists into entries and turns a stored choice into a position, then into a
 * value from a table that runs parallel to the list. The list lookups share one splitter, so they
 * agree on numbering. The other helpers check a table index or control id before using it.
 */
#include "printers/models/ModelSupport.h"

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/PrinterContext.h"

namespace vantor {

// --- Choice lists ---------------------------------------------------------------------------------

std::vector<std::string> ChoiceEntries(int listId) {
  const std::string list = LoadString(listId);
  std::vector<std::string> entries;
  std::size_t start = 0;
  // For "Paper;Blue Film;Clear Film" the ends are 5, 15 and 26, the last being the size because no
  // separator follows; start then becomes 27 and the loop stops. An empty list makes one pass and
  // adds nothing.
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) entries.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string ChoiceEntry(int listId, int index) {
  const std::vector<std::string> entries = ChoiceEntries(listId);
  return index >= 0 && static_cast<std::size_t>(index) < entries.size() ? entries[index] : std::string();
}

int ChoiceIndex(const std::string& choice, int listId) {
  const std::vector<std::string> entries = ChoiceEntries(listId);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == choice) return static_cast<int>(i);
  return -1;
}

int ValueOfChoice(const std::string& choice, int listId, std::span<const int> values, int fallback) {
  const int index = ChoiceIndex(choice, listId);
  // One test covers both a missing choice (-1) and a table shorter than its list. With Talmer's
  // media table, "Clear Film" is entry 2 and gives 99904.
  return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[index] : fallback;
}

// --- Media tables ---------------------------------------------------------------------------------

const MediaSize* MediaAt(std::span<const MediaSize> media, short index) {
  // The result points into the caller's table, so it is valid only while that table lives.
  return index >= 0 && static_cast<std::size_t>(index) < media.size() ? &media[index] : nullptr;
}

// --- Dialog controls ------------------------------------------------------------------------------

bool IsLabImage() { return CurrentPrinterContext().nImageMode == kImageModeLab; }

void EnableIfPresent(ControlSet& controls, int id, bool enable) {
  if (controls.Has(id)) controls.Enable(id, enable);
}

void ShowPair(ControlSet& controls, int comboId, int labelId, bool show) {
  for (int id : {comboId, labelId})
    if (controls.Has(id)) controls.Show(id, show);
}

void EnablePair(ControlSet& controls, int comboId, int labelId, bool enable) {
  EnableIfPresent(controls, comboId, enable);
  EnableIfPresent(controls, labelId, enable);
}

}  // namespace vantor
