// Vantor Estra: a 300 dpi tabloid-size colour printer with two paper trays, for sheets from
// envelopes and A5 up to "Tabloid Maximum" (13.08 x 18.56 inches) and a custom size. Its own rows
// are the media source or class, three print qualities and the rendering intent, with check
// boxes for manual feed, check print, image smoothing and a colour control strip.
#pragma once
#include <string>
#include <vector>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorEstra : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorEstra();
  // The media table, then the defaults.
  explicit CVantorEstra(Dialog* pDialog);
  ~CVantorEstra() override;

  const char* GetRuntimeClassName() const override { return "CVantorEstra"; }
  void Serialize(Archive& ar) override;

  bool IsColorStripOn() override;
  bool SupportsCalibratedRGB() override { return true; }
  bool IsCalibratedRGB() override;
  bool IsFastPreview() override { return m_nCheck[1] != 0; }
  void UpdateControls() override;
  bool HidesPreviewForCustomSize() override;
  void OnCustomMediaSelected() override;
  void OnStandardMediaSelected() override;
  void InitDialogOptions() override;
  void BuildPageSetup() override;
  void AdjustPrologFields(PrologFieldTable& fields) override;
  void SetDefaults() override;
  void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) override;
  void LoadDisplayName(std::string& strName) override;
  short GetDisplayNameId() override;
  short GetMediaCount() override;
  const MediaSize* GetMedia(short nIndex) override;
  int SetCustomMediaSize(std::string strWidth, std::string strHeight) override;
  void LoadCustomMediaSize(std::string& strWidth, std::string& strHeight) override;
  void SaveCustomMediaSize(std::string strWidth, std::string strHeight) override;

  // The media table, in the order of the "Media Size:" list; the last entry is "Custom", which
  // SetCustomMediaSize resizes.
  std::vector<MediaSize> m_media;
};

}  // namespace vantor
