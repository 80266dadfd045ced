#include "gimp/GimpImageSource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "hostapi/ExportRecord.h"

namespace vantor::gimp {

struct GimpImageSource::Layout {
  gint32 drawable = -1;
  gint32 mergedCopy = -1;
  const Babl* format = nullptr;
  int samplesRead = 1;
  bool alpha = false;
};

namespace {

// Rows read at a time: GIMP's tiles are this tall, so a band touches each tile once.
constexpr int kBandRows = 64;
constexpr guint64 kSmallestTileCache = 4 << 20;

// GEGL keeps every tile read from GIMP until its cache is full, and GIMP gives a plug-in a cache
// as large as its own. The image passes once from top to bottom, so two bands of tiles are all
// worth keeping: memory then stays the same however tall the image is.
void KeepTwoBandsOfTiles(gint32 drawable, int width) {
  const guint64 pixel = babl_format_get_bytes_per_pixel(gimp_drawable_get_format(drawable));
  const guint64 band = guint64(std::max(width, 1)) * kBandRows * pixel;
  g_object_set(gegl_config(), "tile-cache-size", std::max(kSmallestTileCache, 2 * band), nullptr);
}

// Frees what GIMP hands out with g_free.
template <typename T>
struct GFreed {
  T* p;
  ~GFreed() { g_free(p); }
};

// A layer that is the visible image by itself: read as it is, without merging.
bool IsWholeVisibleImage(gint32 image, gint32 layer) {
  gint x = 0, y = 0;
  gimp_drawable_offsets(layer, &x, &y);
  const GimpLayerMode mode = gimp_layer_get_mode(layer);
  return gimp_item_get_visible(layer) && gimp_layer_get_mask(layer) == -1 && gimp_layer_get_opacity(layer) >= 100.0 &&
         x == 0 && y == 0 && gimp_drawable_width(layer) == gimp_image_width(image) &&
         gimp_drawable_height(layer) == gimp_image_height(image) &&
         (mode == GIMP_LAYER_MODE_NORMAL || mode == GIMP_LAYER_MODE_NORMAL_LEGACY);
}

GimpImageType WithAlpha(GimpImageBaseType base) {
  switch (base) {
    case GIMP_GRAY: return GIMP_GRAYA_IMAGE;
    case GIMP_INDEXED: return GIMP_INDEXEDA_IMAGE;
    default: return GIMP_RGBA_IMAGE;
  }
}

// Merges the visible layers of a copy of `image` into one layer the size of the image, as GIMP
// composites them (modes, opacity, masks, offsets). A transparent layer at the bottom makes
// the merge happen even for a single layer and keeps uncovered areas transparent, so they
// print white. The copy shares the layers' tiles with the image until the merge writes.
gint32 MergedCopy(gint32 image, gint32* merged) {
  const gint32 copy = gimp_image_duplicate(image);
  if (copy == -1) return -1;
  gimp_image_undo_disable(copy);
  gint layers = 0;
  g_free(gimp_image_get_layers(copy, &layers));
  const gint32 bottom = gimp_layer_new(copy, "", gimp_image_width(copy), gimp_image_height(copy),
                                       WithAlpha(gimp_image_base_type(copy)), 100.0, GIMP_LAYER_MODE_NORMAL);
  if (bottom == -1 || !gimp_image_insert_layer(copy, bottom, 0, layers) ||
      !gimp_drawable_fill(bottom, GIMP_FILL_TRANSPARENT)) {
    gimp_image_delete(copy);
    return -1;
  }
  *merged = gimp_image_merge_visible_layers(copy, GIMP_CLIP_TO_IMAGE);
  if (*merged == -1) {
    gimp_image_delete(copy);
    return -1;
  }
  return copy;
}

// 8-bit or 16-bit samples of `base` in the drawable's own colour space, with alpha if `alpha`.
const Babl* ReadFormat(gint32 drawable, GimpImageBaseType base, bool wide, bool alpha) {
  std::string name = base == GIMP_GRAY ? "Y'" : "R'G'B'";
  if (alpha) name += 'A';
  name += wide ? " u16" : " u8";
  return babl_format_with_space(name.c_str(), gimp_drawable_get_format(drawable));
}

}  // namespace

std::string DocumentName(gint32 image) {
  const GFreed<gchar> file{gimp_image_get_filename(image)};
  if (!file.p || !*file.p) return "Untitled";
  return std::filesystem::path(file.p).filename().string();
}

std::string ImageFilePath(gint32 image) {
  const GFreed<gchar> file{gimp_image_get_filename(image)};
  return file.p ? std::string(file.p) : std::string();
}

std::unique_ptr<GimpImageSource> GimpImageSource::Open(gint32 image, const std::string& documentName) {
  const auto fail = [&](const std::string& problem) { throw host::ImageError(documentName + ": " + problem); };

  Layout layout;
  gint count = 0;
  const GFreed<gint> layers{gimp_image_get_layers(image, &count)};
  if (count == 1 && IsWholeVisibleImage(image, layers.p[0])) {
    layout.drawable = layers.p[0];
  } else {
    layout.mergedCopy = MergedCopy(image, &layout.drawable);
    if (layout.mergedCopy == -1) fail("GIMP could not merge the visible layers");
  }

  host::ImageInfo info;
  info.width = gimp_image_width(image);
  info.height = gimp_image_height(image);
  if (info.width > 32767 || info.height > 32767) {
    if (layout.mergedCopy != -1) gimp_image_delete(layout.mergedCopy);
    fail("the image is larger than 32767 pixels on a side, more than the plug-in can take");
  }
  gdouble xres = 72.0, yres = 72.0;
  gimp_image_get_resolution(image, &xres, &yres);
  info.xResolution = xres;
  info.yResolution = yres;

  const GimpImageBaseType base = gimp_image_base_type(image);
  const GimpPrecision precision = gimp_image_get_precision(image);
  const bool wide = precision != GIMP_PRECISION_U8_LINEAR && precision != GIMP_PRECISION_U8_GAMMA;
  layout.alpha = gimp_drawable_has_alpha(layout.drawable);
  if (base == GIMP_INDEXED && !layout.alpha) {
    // Indices as they are, with the image's colormap.
    info.mode = kModeIndexed;
    gint colours = 0;
    const GFreed<guchar> map{gimp_image_get_colormap(image, &colours)};
    for (int i = 0; i < std::min(colours, 256); ++i) {
      info.red[i] = map.p[3 * i];
      info.green[i] = map.p[3 * i + 1];
      info.blue[i] = map.p[3 * i + 2];
    }
    layout.format = gimp_drawable_get_format(layout.drawable);
    layout.samplesRead = 1;
  } else {
    // Composited on white, an indexed image's colours are no longer all in its colormap.
    const GimpImageBaseType delivered = base == GIMP_GRAY ? GIMP_GRAY : GIMP_RGB;
    const bool deep = wide && base != GIMP_INDEXED;
    info.planes = delivered == GIMP_GRAY ? 1 : 3;
    info.bytesPerSample = deep ? 2 : 1;
    info.mode = delivered == GIMP_GRAY ? (deep ? kModeGray16 : kModeGrayscale) : (deep ? kModeRGB48 : kModeRGB);
    layout.format = ReadFormat(layout.drawable, delivered, deep, layout.alpha);
    layout.samplesRead = info.planes + (layout.alpha ? 1 : 0);
  }
  KeepTwoBandsOfTiles(layout.drawable, info.width);
  return std::unique_ptr<GimpImageSource>(new GimpImageSource(documentName, info, layout));
}

GimpImageSource::GimpImageSource(const std::string& documentName, const host::ImageInfo& info, const Layout& layout)
    : ImageSource(documentName, info),
      buffer_(gimp_drawable_get_buffer(layout.drawable)),
      format_(layout.format),
      samplesRead_(layout.samplesRead),
      alpha_(layout.alpha),
      mergedCopy_(layout.mergedCopy),
      bandRows_(std::min(kBandRows, std::max(info.height, 1))),
      band_(static_cast<size_t>(info.width) * bandRows_ * babl_format_get_bytes_per_pixel(layout.format)) {}

GimpImageSource::~GimpImageSource() {
  if (buffer_) g_object_unref(buffer_);
  if (mergedCopy_ != -1) gimp_image_delete(mergedCopy_);
}

void GimpImageSource::LoadBand(int row) {
  if (!buffer_) Fail("GIMP did not hand over the image's pixels");
  bandTop_ = row - row % bandRows_;
  const int rows = std::min(bandRows_, Info().height - bandTop_);
  const GeglRectangle area = {0, bandTop_, Info().width, rows};
  gegl_buffer_get(buffer_, &area, 1.0, format_, band_.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
}

namespace {

// A sample over white: what a sample of `max` (white) shows through where alpha is below `max`.
// Rounded to nearest; with an odd `max` the exact value never lies halfway.
inline uint32_t OnWhite(uint32_t value, uint32_t alpha, uint32_t max) {
  const uint64_t sum = uint64_t{value} * alpha + uint64_t{max} * (max - alpha);
  return static_cast<uint32_t>((sum + max / 2) / max);
}

}  // namespace

void GimpImageSource::ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) {
  if (bandTop_ < 0 || row < bandTop_ || row >= bandTop_ + bandRows_) LoadBand(row);
  const host::ImageInfo& info = Info();
  const size_t width = static_cast<size_t>(info.width);
  const int samples = samplesRead_;
  const int alphaAt = samples - 1;
  if (info.bytesPerSample == 1) {
    const uint8_t* src = band_.data() + static_cast<size_t>(row - bandTop_) * width * samples;
    for (size_t x = 0; x < width; ++x, src += samples) {
      for (int s = loPlane; s <= hiPlane; ++s)
        *dest++ = alpha_ ? static_cast<uint8_t>(OnWhite(src[s], src[alphaAt], 255)) : src[s];
    }
    return;
  }
  // 16-bit samples are read in the machine's order and delivered little-endian.
  const uint8_t* src = band_.data() + static_cast<size_t>(row - bandTop_) * width * samples * 2;
  for (size_t x = 0; x < width; ++x, src += samples * 2) {
    uint16_t px[4];
    std::memcpy(px, src, static_cast<size_t>(samples) * 2);
    for (int s = loPlane; s <= hiPlane; ++s) {
      const uint32_t v = alpha_ ? OnWhite(px[s], px[alphaAt], 65535) : px[s];
      *dest++ = static_cast<uint8_t>(v & 0xFF);
      *dest++ = static_cast<uint8_t>(v >> 8);
    }
  }
}

}  // namespace vantor::gimp
