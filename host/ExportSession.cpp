#include "host/ExportSession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/Interrupt.h"

namespace vantor::host {

// The callbacks carry no context, so the session of the running plug-in call is kept here, set
// only for the duration of each call (the record is only valid then, too).
struct Callbacks {
  static thread_local ExportSession* active;

  static uint8_t VNTR_CALL Abort() { return Interrupted() ? 1 : 0; }

  static void VNTR_CALL Progress(int32_t done, int32_t total) {
    if (active && active->progress_) active->progress_->Update(done, total);
  }

  static int16_t VNTR_CALL AdvanceState() { return active ? active->Deliver() : kHostBadRequest; }

  static int16_t VNTR_CALL DisplayPixels(const VPixelMap* source, const VRect16* area, int32_t row, int32_t column,
                                         void* platformContext) {
    if (!active || !source || !area) return kHostBadRequest;
    if (!active->preview_) return 0;  // nobody asked for the preview: drawing is a no-op
    return active->preview_->Draw(*source, *area, row, column, platformContext);
  }
};

thread_local ExportSession* Callbacks::active = nullptr;

namespace {

// The monitor of a standard display (sRGB): gamma, primaries and white point, no ambient light.
constexpr double kMonitor[10] = {2.2, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290, 0.0};

// Plenty for any job: the plug-in lowers it at Prepare to what it needs.
constexpr int32_t kMaxData = 256 << 20;

class ActiveScope {
 public:
  explicit ActiveScope(ExportSession* session) { Callbacks::active = session; }
  ~ActiveScope() { Callbacks::active = nullptr; }
};

}  // namespace

VFixed ToFixed(double value) {
  if (!(value > 0)) return 0;
  value = std::min(value, 32767.999);
  const auto thousandths = static_cast<uint32_t>(std::lround(value * 1000.0));
  const uint32_t whole = thousandths / 1000, fraction = thousandths % 1000;
  // The smallest 16-bit fraction that floor(f x 1000 / 65535) maps to `fraction`.
  const uint32_t bits = (fraction * 65535u + 999u) / 1000u;
  return static_cast<VFixed>(whole << 16 | bits);
}

ExportSession::ExportSession(const PluginModule& plugin, ImageSource& image, std::string documentName,
                             ProgressBar* progress, PreviewRaster* preview)
    : plugin_(plugin), image_(image), documentName_(std::move(documentName)), progress_(progress), preview_(preview) {}

void ExportSession::FillRecord() {
  const ImageInfo& info = image_.Info();
  record_ = ExportRecord{};
  record_.abortProc = &Callbacks::Abort;
  record_.progressProc = &Callbacks::Progress;
  record_.advanceState = &Callbacks::AdvanceState;
  record_.displayPixels = &Callbacks::DisplayPixels;
  record_.maxData = kMaxData;
  record_.imageMode = info.mode;
  record_.imageSize.v = static_cast<int16_t>(info.height);
  record_.imageSize.h = static_cast<int16_t>(info.width);
  record_.imageHRes = ToFixed(info.xResolution);
  record_.imageVRes = ToFixed(info.yResolution);
  std::memcpy(record_.redLUT, info.red.data(), 256);
  std::memcpy(record_.greenLUT, info.green.data(), 256);
  std::memcpy(record_.blueLUT, info.blue.data(), 256);
  // Length byte, at most 254 characters, and the zero byte editors add.
  const size_t length = std::min<size_t>(documentName_.size(), 254);
  record_.filename[0] = static_cast<uint8_t>(length);
  std::memcpy(record_.filename + 1, documentName_.data(), length);
  record_.filename[1 + length] = 0;
  for (int i = 0; i < 10; ++i) record_.monitor[i] = ToFixed(kMonitor[i]);
  if (preview_) preview_->SetPalette(info.red.data(), info.green.data(), info.blue.data());
}

int16_t ExportSession::Call(int16_t selector) {
  ActiveScope scope(this);
  int32_t unused = 0;
  int16_t result = 0;
  plugin_.Entry()(selector, &record_, &unused, &result);
  return result;
}

bool ExportSession::HasRequest() const {
  const VRect16& r = record_.theRect;
  return r.right > r.left && r.bottom > r.top;
}

int16_t ExportSession::Deliver() {
  if (!HasRequest()) return 0;
  const ImageInfo& info = image_.Info();
  const VRect16 r = record_.theRect;
  // Rows are always delivered whole, whatever columns are asked.
  if (r.left < 0 || r.right > info.width || r.top < 0 || r.bottom > info.height || record_.loPlane < 0 ||
      record_.hiPlane < record_.loPlane || record_.hiPlane >= info.planes) {
    outcome_.hostError = image_.Path() + ": the plug-in asked for rows " + std::to_string(r.top) + " to " +
                         std::to_string(r.bottom) + ", planes " + std::to_string(record_.loPlane) + " to " +
                         std::to_string(record_.hiPlane) + ", outside the image";
    return kHostBadRequest;
  }
  // Served from the image's decoded rows: in place when they are held as asked.
  size_t rowBytes = 0;
  const uint8_t* rows = nullptr;
  try {
    rows = image_.Rows(r.top, r.bottom, record_.loPlane, record_.hiPlane, &rowBytes);
  } catch (const ImageError& e) {
    outcome_.hostError = e.what();
    return kHostReadError;
  } catch (const std::bad_alloc&) {
    outcome_.hostError = "not enough memory for " + std::to_string(r.bottom - r.top) + " rows of image data";
    return kResultMemFull;
  }
  record_.data = const_cast<uint8_t*>(rows);  // the record's pointer is not const; the plug-in only reads
  record_.rowBytes = static_cast<int32_t>(rowBytes);
  outcome_.rowsDelivered += r.bottom - r.top;
  return 0;
}

JobOutcome ExportSession::Run(const std::string& script) {
  outcome_ = JobOutcome{};
  FillRecord();

  // Prepare: the plug-in checks the mode and lowers the memory budget.
  outcome_.result = Call(kSelectorPrepare);
  if (outcome_.result != 0) {
    outcome_.badModeAtPrepare = outcome_.result == kResultBadMode;
    return outcome_;
  }

  // Start: the dialog (scripted or shown), the job's head, the first request.
  plugin_.SetScript(script);
  outcome_.result = Call(kSelectorStart);
  outcome_.rowsRequested = outcome_.result == 0 && HasRequest();

  // Continue: deliver what is asked until the request is empty or something fails.
  while (outcome_.result == 0 && HasRequest()) {
    outcome_.result = Deliver();
    if (outcome_.result != 0) break;
    outcome_.result = Call(kSelectorContinue);
  }
  outcome_.completed = outcome_.rowsRequested && outcome_.result == 0 && !HasRequest();

  // Finish: the plug-in ends or discards the job and frees what it holds.
  const int16_t finish = Call(kSelectorFinish);
  if (outcome_.result == 0) outcome_.result = finish;
  if (progress_) progress_->Finish();
  return outcome_;
}

int16_t RunAbout(const PluginModule& plugin, const std::string& script) {
  ExportRecord record{};
  plugin.SetScript(script);
  int32_t unused = 0;
  int16_t result = 0;
  plugin.Entry()(kSelectorAbout, &record, &unused, &result);
  return result;
}

}  // namespace vantor::host
