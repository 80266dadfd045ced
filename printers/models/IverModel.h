// Vantor Iver: a 300 dpi wide-format colour printer on roll media, for ANSI A to E, ISO A4 to A0,
// JIS B4 to B1, architectural A to E, 30 x 42 inches and a custom size up to 36 inches wide and
// 455 inches long. Its own rows are print quality, fusing, when to advance and when to cut the
// roll, page rotation and rendering intent, with nine check boxes (among them mirror print,
// centring, print preview, image smoothing and a colour control strip).
#pragma once
#include <string>
#include <vector>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorIver : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorIver();
  // The media table, then the defaults.
  explicit CVantorIver(Dialog* pDialog);
  ~CVantorIver() override;

  const char* GetRuntimeClassName() const override { return "CVantorIver"; }
  void Serialize(Archive& ar) override;

  bool IsColorStripOn() override;
  // The prolog flag follows "Compress Image Data"; AdjustPrologFields then sets the same field
  // from "Image Smoothing".
  bool IsPrologFlagOn() override { return m_nCheck[0] != 0; }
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
