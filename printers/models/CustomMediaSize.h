// What the printer models with a custom media size (Vantor Estra, Iver and Kelto) share: the
// rule that checks and applies the custom width and height the user typed, and its ".inl" file.
// The helpers their media and choice tables are written with are in ModelSupport.h.
//
// The custom size lives in the "Custom" entry of the model's media table. Its page and image
// margins (left and bottom) are fixed; everything else follows from the sheet's width and height.
// The texts are in the dialog's unit (inches, or millimetres when the dialog is metric) and are
// kept apart from the settings record, in section `pszSection` of the ".inl" file under keys
// "x" and "y".
#pragma once
#include <string>
#include <string_view>

#include "printers/MediaSize.h"

namespace vantor {

class CBasePrinter;

// --- Custom media size -------------------------------------------------------------------------

// Inclusive limits of the custom sheet, in inches.
struct CustomSizeLimits {
  double dMinWidth;
  double dMaxWidth;
  double dMinHeight;
  double dMaxHeight;
};

struct CustomSizeRule {
  const char* pszSection;     // ".inl" section
  CustomSizeLimits limits;    // inches
  const char* pszWidth;       // the default size in inches: a missing ".inl" key, empty texts
  const char* pszHeight;
  const char* pszWidthMm;     // the same in millimetres, for empty texts in a metric dialog
  const char* pszHeightMm;
};

// Custom-size messages, shown only while the dialog validates for Print.
constexpr int kStrWidthOutOfLimits = 148;
constexpr int kStrHeightOutOfLimits = 149;

// A typed length equal to a limit counts as inside it even when the limit in millimetres (a
// product of 25.4) is not exact in binary: lengths closer than this are equal.
constexpr double kCustomLengthTolerance = 1e-6;

// A custom length typed by the user: a decimal number with '.' whatever the locale, leading
// blanks allowed, trailing text ignored. Text that does not start with a finite number is 0, so
// it falls below every minimum and is clamped like any other value out of range.
double ParseCustomLength(std::string_view text);

// The limits in the dialog's unit: inches, or millimetres (times 25.4) in a metric dialog.
CustomSizeLimits LimitsInDialogUnit(const CustomSizeLimits& inches);

// The preview hides itself while the dialog's texts describe a sheet the printer cannot take:
// false when either text is empty, else whether either value is outside its limits.
bool IsCustomSizeOutsideLimits(CBasePrinter& model, const CustomSizeRule& rule);

// SetCustomMediaSize of these models. Does nothing and returns 1 unless the medium is "Custom".
// Values outside the limits become the nearer limit written with two decimals; while the
// dialog validates for Print each clamp shows its message (148 width, 149 height), puts the
// value into the dialog's edit and makes the result 0. When the dialog's texts are both empty
// they become the rule's default size. Then the model's OnCustomMediaSelected runs and `custom`
// (the "Custom" entry) is recomputed for the resulting sheet. Returns 1 when nothing was
// reported.
int ApplyCustomMediaSize(CBasePrinter& model, const CustomSizeRule& rule, std::string strWidth,
                         std::string strHeight, MediaSize& custom);

// Sizes `custom` for a sheet of `dWidth` x `dHeight` points, keeping its left and bottom margins.
void ResizeCustomMedia(MediaSize& custom, double dWidth, double dHeight);

// The ".inl" texts of the rule's section (at most 9 characters each); a missing file or key gives
// the rule's default size in the dialog's unit (inches, or millimetres when metric).
void LoadCustomSizeTexts(const CustomSizeRule& rule, std::string& strWidth, std::string& strHeight);
void SaveCustomSizeTexts(const CustomSizeRule& rule, const std::string& strWidth,
                         const std::string& strHeight);

}  // namespace vantor
