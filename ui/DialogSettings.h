// The main print dialog's remembered values: what the settings file stores for the dialog
// (in this order, after the dialog version word) and restores at the next print.
#pragma once
#include <cstdint>
#include <string>

namespace vantor {

struct DialogSettings {
  uint16_t centerImages = 0;   // check box 1023
  uint16_t replicate = 0;      // check box 1024
  uint16_t scaleToFit = 0;     // check box 1022
  uint16_t showPreview = 0;    // check box 1026 (cleared after loading: the preview starts off)
  std::string channelName;     // selection of combo 1001
  std::string layoutText;      // text of 1030, e.g. "1 x 1"
  double separation = 0.0;     // edit 1027, dialog units (inches, or millimetres when metric)
  std::string imageSizeText;   // text of 1028
  std::string mediaSizeText;   // text of 1031
  std::string numberText;      // text of 1029
  std::string modelName;       // selection of combo 1003
  uint16_t scalePercent = 100; // edit 1025
  std::string port;            // selection of combo 1002
  std::string portLabel;       // text of label 1043
  int32_t landscape = 0;       // check box 1047
  std::string customWidth;     // edit 1055
  std::string customHeight;    // edit 1056

  // Not stored: the copies edit 1000 starts at 1 for every job.
  int copies = 1;
};

}  // namespace vantor
