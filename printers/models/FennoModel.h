// Vantor Fenno: a 600 dpi colour printer with an upper and a lower tray, automatic tray
// selection, paper and transparency chosen by media colour, sheets up to "Letter Extra", and a
// colour control strip it can print on the page. It has no quality setting.
#pragma once
#include <span>
#include <string>

#include "printers/BasePrinter.h"

namespace vantor {

class CVantorFenno : public CBasePrinter {
 public:
  // For dynamic creation: the same model without a dialog.
  CVantorFenno();
  // The media table, then the defaults.
  explicit CVantorFenno(Dialog* pDialog);
  ~CVantorFenno() override;

  const char* GetRuntimeClassName() const override { return "CVantorFenno"; }
  void Serialize(Archive& ar) override;

  // The strip names the colour correction in force, so it is only printed with a profile.
  bool IsColorStripOn() override;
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

  // The media table, in the order of the "Media Size:" list.
  std::span<const MediaSize> m_media;
};

}  // namespace vantor
