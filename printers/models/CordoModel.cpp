#include "printers/models/CordoModel.h"

#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

constexpr short kStrDisplayName = 161;    // "Vantor Cordo"
constexpr int kStrVividColor = 11030;     // default colour correction (a built-in profile)
constexpr int kStrMediaChoices = 152;     // "Upper Tray;Lower Tray;Paper;Transparency"
constexpr int kStrQualityChoices = 160;   // "Fast Color;Standard;Enhanced"

constexpr int kRowColorCorrection = 1;
constexpr int kRowMedia = 2;
constexpr int kCheckManualFeed = 2;

constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragManualFeed = 21000;  // "/ManualFeed !1"

// Fragment of each "Media:" entry, in list order, from a tray or by hand. The trays are the
// same either way; paper and transparencies name the slot they come from.
constexpr int kTrayFeedFragments[] = {
    21016,  // Upper Tray: /MediaPosition 0
    21017,  // Lower Tray: /MediaPosition 1
    21014,  // Paper: /MediaType (Paper), tray switch
    21015,  // Transparency: /MediaType (Transparency), tray switch
};
constexpr int kManualFeedFragments[] = {
    21016,  // Upper Tray
    21017,  // Lower Tray
    21002,  // Paper: /MediaType (Paper) /ManualFeed true
    21004,  // Transparency: /MediaType (Transparency) /ManualFeed true
};
// Any other text is a transparency.
constexpr int kOtherTrayFeedFragment = 21015;
constexpr int kOtherManualFeedFragment = 21004;

}  // namespace

CVantorCordo::CVantorCordo() : CVantorCordo(nullptr) {}

// The Delma part has applied the Delma's defaults; the Cordo's replace them.
CVantorCordo::CVantorCordo(Dialog* pDialog) : CVantorDelma(pDialog) { SetDefaults(); }

CVantorCordo::~CVantorCordo() = default;

void CVantorCordo::Serialize(Archive& ar) { CVantorDelma::Serialize(ar); }

void CVantorCordo::SetDefaults() {
  CVantorDelma::SetDefaults();
  m_strChoice[kRowColorCorrection] = LoadString(kStrVividColor);
}

void CVantorCordo::InitDialogOptions() { ShowModel(kStrQualityChoices); }

void CVantorCordo::UpdateControls() { CVantorDelma::UpdateControls(); }

void CVantorCordo::BuildPageSetup() {
  const bool manualFeed = m_nCheck[kCheckManualFeed] != 0;
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media by tray or type, from the trays or the manual feed slot.
  EmitFragment(manualFeed ? ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices,
                                          kManualFeedFragments, kOtherManualFeedFragment)
                          : ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices,
                                          kTrayFeedFragments, kOtherTrayFeedFragment));
  // 5. Manual feed, on or off.
  EmitBoolFragment(kFragManualFeed, manualFeed);
  // 6. Quality.
  EmitQuality(kStrQualityChoices);
  // 7.
  EmitFragment(kFragClosePageDevice);
  // 8 to 11. Check print, smoothing, collation, rendering intent.
  EmitAfterPageDevice();
  // 12.
  EmitFragment(kFragProcessImage);
}

short CVantorCordo::GetDisplayNameId() { return kStrDisplayName; }

}  // namespace vantor
