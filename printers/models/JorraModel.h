// Vantor Jorra: a 600 dpi colour printer with a 1200 dpi premium mode, two monochrome and four
// colour qualities, paper and transparency by media class, upper, middle and lower trays, a
// multi-purpose tray, face-up output and a check print. Transparencies and the multi-purpose
// tray always deliver face up, so the face-up check box is off limits for them.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorJorra : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorJorra();
  // The media table, then the defaults.
  explicit CVantorJorra(Dialog* pDialog);
  ~CVantorJorra() override;

  const char* GetRuntimeClassName() const override { return "CVantorJorra"; }
  void Serialize(Archive& ar) override;

  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;

  // Transparency or the multi-purpose tray: the printer delivers face up whatever the check.
  bool IsFaceUpMedia();

  // The media table, in the order of the "Media Size:" list.
  std::span<const MediaSize> m_media;
};

}  // namespace vantor
