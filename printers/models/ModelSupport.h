// The small helpers every printer model is written with: reading a ";"-separated choice list
// from the string table, mapping a stored choice to the fragment or value of its entry, building
// the media table from its documented columns, and showing or enabling dialog controls that may
// be missing (a model made without a dialog, or a dialog without that row).
//
// Entries are numbered as the dialog's combo rows number them: empty entries are skipped. A stored
// choice is compared with the entries exactly, letter case included.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "printers/MediaSize.h"

namespace vantor {

class ControlSet;

// --- Choice lists ---------------------------------------------------------------------------------

// The ";"-separated entries of string `listId`, empty ones skipped as the combo rows do.
std::vector<std::string> ChoiceEntries(int listId);

// Entry `index` of list `listId`, or an empty text when the list has no entry at that position.
std::string ChoiceEntry(int listId, int index);

// Position of the first entry of list `listId` that equals `choice` exactly, or -1.
int ChoiceIndex(const std::string& choice, int listId);

// `values[i]` for the first entry i of list `listId` that equals `choice` exactly, or `fallback`
// when no entry does or the matching entry has no value (the tables list values in list order).
int ValueOfChoice(const std::string& choice, int listId, std::span<const int> values, int fallback);

// --- Media tables ---------------------------------------------------------------------------------

// A box as the media tables list it: left, bottom, right, top.
struct MediaRect {
  double left, bottom, right, top;
};

// A media record written in table order: name, sheet w x h, page box, imageable w x h, imageable
// box, size texts. MediaSize keeps the boxes bottom, top, left, right.
constexpr MediaSize MediaRecord(int nameId, double width, double height, MediaRect page,
                                double printWidth, double printHeight, MediaRect image,
                                const char* widthText, const char* heightText) {
  return {nameId,      width,       height,       page.bottom,  page.top,  page.left,
          page.right,  printWidth,  printHeight,  image.bottom, image.top, image.left,
          image.right, widthText,   heightText};
}

// Row `index` of a model's media table, or null outside it (GetMedia of every model).
const MediaSize* MediaAt(std::span<const MediaSize> media, short index);

// --- Dialog controls ------------------------------------------------------------------------------

// Whether the host's image is a Lab image (no colour correction, but a rendering intent).
bool IsLabImage();

// Enables or disables control `id`, when the dialog has it.
void EnableIfPresent(ControlSet& controls, int id, bool enable);

// Shows or hides a combo and its label, each when the dialog has it.
void ShowPair(ControlSet& controls, int comboId, int labelId, bool show);

// Enables or disables a combo and its label, each when the dialog has it.
void EnablePair(ControlSet& controls, int comboId, int labelId, bool enable);

}  // namespace vantor
