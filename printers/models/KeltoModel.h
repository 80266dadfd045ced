// Vantor Kelto: a 600 dpi colour printer for sheets up to "Tabloid Plus" (13 x 19 inches) and
// SRA3, with paper and transparency classes, four numbered trays and a multi-purpose tray,
// monochrome and photo print modes, face-up output and a custom size that is always fed from
// the multi-purpose tray.
#pragma once
#include <string>
#include <vector>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorKelto : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorKelto();
  // The media table, then the defaults.
  explicit CVantorKelto(Dialog* pDialog);
  ~CVantorKelto() override;

  const char* GetRuntimeClassName() const override { return "CVantorKelto"; }
  void Serialize(Archive& ar) override;

  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  bool HidesPreviewForCustomSize() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;
  int SetCustomMediaSize(std::string strWidth, std::string strHeight) override;
  void LoadCustomMediaSize(std::string& strWidth, std::string& strHeight) override;
  void SaveCustomMediaSize(std::string strWidth, std::string strHeight) override;

  // The chosen medium always leaves the printer face up ("Custom", "A5" and the envelopes).
  bool IsFaceUpOnlyMedia();

  // The media table, in the order of the "Media Size:" list; the last entry is "Custom", which
  // SetCustomMediaSize resizes.
  std::vector<MediaSize> m_media;
};

}  // namespace vantor
