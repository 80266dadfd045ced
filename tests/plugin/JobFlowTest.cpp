// The print job through ENTRYPOINT, with and without the host's advanceState: the rows and
// planes requested band by band, the progress, the result codes, and the complete byte
// stream of the finished job compared with what the prolog, the model and the encoders make
// of the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Fixed.h"
#include "framework/Resources.h"
#include "postscript/ImageEncoders.h"
#include "postscript/PrologFields.h"
#include "postscript/PrologTemplate.h"
#include "printers/models/LumoModel.h"
#include "tests/plugin/JobFixture.h"

namespace vantor::test {
namespace {

struct JobCase {
  const char* name;
  int16_t mode;
  int width, height, ppi;
  int16_t rows = 1, columns = 1;  // image copies (replication)
  bool compress = false;
  bool ascii = false;  // the file channel's "ASCII base-85" format, else "Binary"
  // What the job must do.
  bool interleaved = true;
  int rowsPerBand = 0;
  int outputWidth = 0, outputHeight = 0;
};

// The requested source rows and plane ranges in the order the prolog reads the bands.
struct Requests {
  std::vector<int> rows;
  std::vector<std::pair<int, int>> planes;
};

Requests ExpectedRequests(const JobCase& c, int planes) {
  Requests r;
  const double step = static_cast<double>(c.height) / c.outputHeight;
  auto source = [&](int row) { return c.outputHeight < c.height ? static_cast<int>(row * step) : row; };
  for (int start = 0; start < c.outputHeight; start += c.rowsPerBand) {
    const int end = std::min(start + c.rowsPerBand, c.outputHeight);
    for (int p = 0; p < (c.interleaved ? 1 : planes); ++p)
      for (int row = start; row < end; ++row) {
        r.rows.push_back(source(row));
        r.planes.emplace_back(c.interleaved ? 0 : p, c.interleaved ? planes - 1 : p);
      }
  }
  return r;
}

// The image data as the printer must receive it, built from the image with the encoders.
std::string ExpectedImageData(const JobCase& c, const MemoryImage& image, const Requests& requests, bool ascii) {
  std::string out;
  Ascii85State state;
  std::vector<uint8_t> row(image.RowBytes() * 2 + 64), packed(PackBitsBound(row.size())),
      encoded(Ascii85Bound(packed.size()));
  auto emit = [&](const uint8_t* bytes, size_t n) {
    if (!ascii) {
      out.append(reinterpret_cast<const char*>(bytes), n);
      return;
    }
    const size_t m = EncodeAscii85(state, bytes, n, encoded.data());
    out.append(reinterpret_cast<const char*>(encoded.data()), m);
  };
  const bool reduceWidth = c.outputWidth < c.width;
  for (size_t i = 0; i < requests.rows.size(); ++i) {
    const auto [lo, hi] = requests.planes[i];
    const int n = hi - lo + 1;
    const uint8_t* src = image.Row(requests.rows[i]);
    for (int x = 0; x < c.width; ++x)
      for (int p = lo; p <= hi; ++p) row[static_cast<size_t>(x) * n + (p - lo)] = src[x * image.planes + p];
    if (reduceWidth)
      ReduceRowHorizontally(row.data(), c.outputWidth, n, static_cast<double>(c.width) / c.outputWidth, row.data());
    size_t length = static_cast<size_t>(c.outputWidth) * n;
    const uint8_t* bytes = row.data();
    if (c.compress) {
      length = PackBitsRow(row.data(), length, packed.data());
      bytes = packed.data();
    }
    emit(bytes, length);
  }
  if (c.compress) {
    const uint8_t mark = kRunLengthEndOfData;
    emit(&mark, 1);
  }
  if (ascii) {
    const size_t m = FinishAscii85(state, encoded.data());
    out.append(reinterpret_cast<const char*>(encoded.data()), m);
  }
  return out;
}

// The prolog and page setup a fresh model with the same choices gives for the same job.
std::string ExpectedHead(const JobCase& c, const ExportRecord& record, bool ascii) {
  // Shown in a dialog as the job's model was, so its choices are the dialog's defaults.
  ModelTestDialog dialog;
  CVantorLumo model(&dialog);
  model.InitDialogOptions();
  model.m_nCheck[0] = c.compress ? 1 : 0;
  model.m_nCheck[1] = 0;
  PrologInputs in;
  in.documentName = reinterpret_cast<const char*>(record.filename) + 1;
  in.imageMode = c.mode;
  in.imageWidth = c.width;
  in.imageHeight = c.height;
  in.imageHRes = in.imageVRes = c.ppi;
  MediaBox box{0, 0, 0, 0}, extent{0, 0, 0, 0};
  model.GetPageBox(box, false);
  model.GetImageableExtent(extent, false);
  in.paperBox = {box[0], box[1], box[2], box[3]};
  in.imageableExtent = {extent[0], extent[1], extent[2], extent[3]};
  in.outputWidth = c.outputWidth;
  in.outputHeight = c.outputHeight;
  in.asciiData = ascii;
  in.compressImageData = c.compress;
  in.prologFlagOn = model.IsPrologFlagOn();
  in.calibratedRgb = model.IsCalibratedRGB();
  in.rows = c.rows;
  in.columns = c.columns;
  std::copy(std::begin(record.monitor), std::end(record.monitor), in.monitor.begin());
  const PrologFieldTable fields =
      FillPrologFields(in, FixedJobTime, [&model](PrologFieldTable& t) { model.AdjustPrologFields(t); });
  std::string palette = BuildPaletteBlock(record.redLUT, record.greenLUT, record.blueLUT);
  std::string head = BuildProlog(fields, c.mode == kModeIndexed ? &palette : nullptr);
  model.BuildPageSetup();
  return head + model.GetPageSetup();
}

const JobCase kJobs[] = {
    // 100 x 100 Grayscale at 72 ppi on a 600 dpi model: 655 rows fit one band, clamped to 100.
    {.name = "gray interleaved", .mode = kModeGrayscale, .width = 100, .height = 100, .ppi = 72,
     .interleaved = true, .rowsPerBand = 100, .outputWidth = 100, .outputHeight = 100},
    // RGB in one pass: 65535 / 900 = 72 rows a band, two bands.
    {.name = "RGB interleaved, two bands", .mode = kModeRGB, .width = 300, .height = 100, .ppi = 72,
     .interleaved = true, .rowsPerBand = 72, .outputWidth = 300, .outputHeight = 100},
    // Packed RGB: each band sent once per plane; 65535 / 300 = 218 rows a band.
    {.name = "RGB per plane, packed", .mode = kModeRGB, .width = 300, .height = 230, .ppi = 72,
     .compress = true, .interleaved = false, .rowsPerBand = 218, .outputWidth = 300, .outputHeight = 230},
    // CMYK, packed and ASCII85.
    {.name = "CMYK per plane, packed, ASCII85", .mode = kModeCMYK, .width = 40, .height = 30, .ppi = 72,
     .compress = true, .ascii = true, .interleaved = false, .rowsPerBand = 30, .outputWidth = 40,
     .outputHeight = 30},
    // Replication 2 x 2: one plane a pass although nothing is packed; the data is sent once.
    {.name = "gray replicated 2 x 2", .mode = kModeGrayscale, .width = 100, .height = 100, .ppi = 72,
     .rows = 2, .columns = 2, .interleaved = false, .rowsPerBand = 100, .outputWidth = 100,
     .outputHeight = 100},
    // Indexed: the palette ends the prolog; rows are palette indices.
    {.name = "Indexed", .mode = kModeIndexed, .width = 64, .height = 20, .ppi = 72, .interleaved = true,
     .rowsPerBand = 20, .outputWidth = 64, .outputHeight = 20},
    // 1200 ppi on 600 dpi: every second row and pixel.
    {.name = "RGB 1200 ppi halved", .mode = kModeRGB, .width = 40, .height = 21, .ppi = 1200, .interleaved = true,
     .rowsPerBand = 10, .outputWidth = 20, .outputHeight = 10},
};

class JobFlow : public JobFixture, public ::testing::WithParamInterface<std::tuple<JobCase, bool>> {};

TEST_P(JobFlow, SendsTheWholeJobInTheOrderThePrologReadsIt) {
  const auto& [c, advanceState] = GetParam();
  const MemoryImage image = PatternImage(c.mode, c.width, c.height, c.ppi);
  const int planes = image.planes;
  app->choice.port = LoadString(c.ascii ? 3 : 28);
  app->choice.compress = c.compress;
  app->choice.settings.nRows = c.rows;
  app->choice.settings.nColumns = c.columns;
  const std::string out = outDir + "/job.ps";
  AnswerSaveDialog(out);

  JobHost host(ENTRYPOINT, image, advanceState);
  host.Run();

  for (const HostCall& call : host.calls) EXPECT_EQ(call.result, 0) << "selector " << call.selector;
  EXPECT_TRUE(scripted->Messages().empty()) << scripted->Messages().front().text;

  const Requests expected = ExpectedRequests(c, planes);
  EXPECT_EQ(host.requestedRows, expected.rows);
  EXPECT_EQ(host.requestedPlanes, expected.planes);
  // Without advanceState the host calls Continue once a row; with it, once in all.
  EXPECT_EQ(host.continueCalls, advanceState ? 1 : static_cast<int>(expected.rows.size()));
  const int32_t total = c.outputHeight * (c.interleaved ? 1 : planes);
  ASSERT_FALSE(host.progress.empty());
  EXPECT_EQ(host.progress.back(), std::make_pair(total, total));
  EXPECT_EQ(host.progress.size(), expected.rows.size());

  const bool ascii = c.ascii;
  const std::string job = ReadFileOrEmpty(out);
  const std::string head = ExpectedHead(c, host.record, ascii);
  const std::string data = ExpectedImageData(c, image, expected, ascii);
  const std::string trailer = "\n%%EndData\r\nshowpage\r\nend\r\n";
  if (std::getenv("VANTOR_DUMP_JOB")) {
    WriteFileOrDie(std::string(std::getenv("VANTOR_DUMP_JOB")) + ".actual", job);
    WriteFileOrDie(std::string(std::getenv("VANTOR_DUMP_JOB")) + ".expected", head + data + trailer);
  }
  ASSERT_EQ(job.size(), head.size() + data.size() + trailer.size());
  EXPECT_EQ(job.substr(0, head.size()), head) << "prolog and page setup";
  EXPECT_TRUE(job.compare(head.size(), data.size(), data) == 0) << "image data";
  EXPECT_EQ(job.substr(head.size() + data.size()), trailer);
  if (c.mode == kModeIndexed) {
    const std::string palette = BuildPaletteBlock(host.record.redLUT, host.record.greenLUT, host.record.blueLUT);
    EXPECT_NE(head.find(palette), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobFlow, ::testing::Combine(::testing::ValuesIn(kJobs), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param).name) +
                                              (std::get<1>(info.param) ? " advanceState" : " per call");
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vantor::test
