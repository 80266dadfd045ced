/*
 * Plays the host in the print job tests, driving a module's entry point over an image held in
 * memory. Run steps through the selectors, and the module asks for pixels by leaving a rectangle
 * and plane range in the shared record. Serve answers from the image, either between Continue
 * calls or from inside one through Advance. Each call, request and progress report is logged for
 * the tests to compare.
 */
#include "tests/plugin/JobHost.h"

#include <cstring>

namespace vantor::test {
namespace {
// The record's callbacks carry no context argument, so they find their host here. Each host saves
// the previous one and restores it when destroyed, so nested hosts must end in reverse order of
// creation.
JobHost* g_current = nullptr;

int PlanesOf(int16_t mode) {
  switch (mode) {
    case kModeRGB: case kModeLab: case kModeRGB48: return 3;
    case kModeCMYK: return 4;
    default: return 1;
  }
}
}  // namespace

MemoryImage PatternImage(int16_t mode, int width, int height, int ppi) {
  MemoryImage image;
  image.mode = mode;
  image.width = width;
  image.height = height;
  image.planes = PlanesOf(mode);
  image.bytesPerSample = (mode == kModeGray16 || mode == kModeRGB48) ? 2 : 1;
  image.hResFixed = image.vResFixed = ppi << 16;
  image.pixels.resize(image.RowBytes() * height);
  // Runs and ramps, so packing has both kinds of run to make.
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const size_t row = i / image.RowBytes(), col = i % image.RowBytes();
    // With 300 bytes a row, the first 100 repeat row * 16 and the rest climb by 7 a byte, modulo
    // 256.
    image.pixels[i] = static_cast<uint8_t>(col < image.RowBytes() / 3 ? row * 16 : (col * 7 + row * 3));
  }
  for (int i = 0; i < 256; ++i) {
    image.red[i] = static_cast<uint8_t>(i);
    image.green[i] = static_cast<uint8_t>(255 - i);
    image.blue[i] = static_cast<uint8_t>(i * 3);
  }
  return image;
}

JobHost::JobHost(VEntryPoint entry, const MemoryImage& img, bool advanceState)
    : image(img), withAdvanceState(advanceState), entry_(entry), previous_(g_current) {
  g_current = this;
  record.abortProc = &JobHost::Abort;
  record.progressProc = &JobHost::Progress;
  record.advanceState = advanceState ? &JobHost::Advance : nullptr;
  record.maxData = 64 << 20;
  record.imageMode = img.mode;
  record.imageSize = VPoint16{static_cast<int16_t>(img.height), static_cast<int16_t>(img.width)};
  record.imageHRes = img.hResFixed;
  record.imageVRes = img.vResFixed;
  std::memcpy(record.redLUT, img.red, 256);
  std::memcpy(record.greenLUT, img.green, 256);
  std::memcpy(record.blueLUT, img.blue, 256);
  const char name[] = "C:\\Images\\Test (1).psd";
  // A length byte leads the name and leaves out the terminating zero, which is still copied so
  // that the text after it also reads as a C string.
  record.filename[0] = static_cast<uint8_t>(sizeof name - 1);
  std::memcpy(record.filename + 1, name, sizeof name);
  for (int i = 0; i < 10; ++i) record.monitor[i] = (i + 1) << 15;
  rowBuffer_.resize(img.RowBytes() + 16);
}

JobHost::~JobHost() { g_current = previous_; }

int16_t JobHost::Call(int16_t selector) {
  int32_t data = 0;
  // A marker that shows when the module left the result unwritten; ResultOf returns the same value
  // for a selector never called.
  int16_t result = 0x5A5A;
  entry_(selector, &record, &data, &result);
  calls.push_back({selector, result});
  return result;
}

int16_t JobHost::ResultOf(int16_t selector) const {
  for (const HostCall& c : calls)
    if (c.selector == selector) return c.result;
  return 0x5A5A;
}

void JobHost::Run(int continueLimit) {
  if (Call(kSelectorPrepare) != 0) return;
  int16_t result = Call(kSelectorStart);
  while (result == 0 && !RequestIsEmpty() && continueCalls < continueLimit) {
    Serve();
    ++continueCalls;
    result = Call(kSelectorContinue);
  }
  // Finish follows even a failed Start or Continue, but not a failed Prepare. The flag goes up
  // first so that abortAtFinish takes effect only from here.
  finishing_ = true;
  Call(kSelectorFinish);
}

bool JobHost::RequestIsEmpty() const {
  const VRect16& r = record.theRect;
  return r.right <= r.left || r.bottom <= r.top;
}

// Copies the requested row and planes into the buffer the record points at.
void JobHost::Serve() {
  // Only the top row of the rectangle is served, whatever its height.
  const VRect16& r = record.theRect;
  requestedRows.push_back(r.top);
  requestedPlanes.emplace_back(record.loPlane, record.hiPlane);
  const uint8_t* src = image.Row(r.top);
  if (image.mode == kModeBitmap) {
    std::memcpy(rowBuffer_.data(), src, image.RowBytes());
  } else {
    uint8_t* out = rowBuffer_.data();
    const int bps = image.bytesPerSample;
    // Chosen planes are packed together: for plane 1 alone of 8-bit RGB, pixel 2 comes from byte 2
    // * 3 + 1 = 7.
    for (int x = r.left; x < r.right; ++x)
      for (int p = record.loPlane; p <= record.hiPlane; ++p)
        for (int b = 0; b < bps; ++b) *out++ = src[(static_cast<size_t>(x) * image.planes + p) * bps + b];
  }
  record.data = rowBuffer_.data();
  if (onServe) onServe(static_cast<int>(requestedRows.size()));
}

// Rows count once served, so a limit of 1 cancels as soon as the first is handed over; a negative
// limit never cancels.
uint8_t JobHost::Abort() {
  return (g_current->abortAtFinish && g_current->finishing_) ||
         (g_current->abortAfterRows >= 0 &&
          static_cast<int>(g_current->requestedRows.size()) >= g_current->abortAfterRows);
}

void JobHost::Progress(int32_t done, int32_t total) { g_current->progress.emplace_back(done, total); }

int16_t JobHost::Advance() {
  JobHost& host = *g_current;
  if (host.RequestIsEmpty()) return 0;
  host.Serve();
  return static_cast<int16_t>(host.advanceStateError);
}

}  // namespace vantor::test
