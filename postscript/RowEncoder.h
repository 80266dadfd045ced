// Turns each host row of a job into the bytes written to the output channel: conversion to
// 8-bit samples, horizontal reduction, run-length packing and ASCII85, in that order. The three
// row buffers are allocated once, when the encoder is made for the image; nothing per row.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "postscript/ImageEncoders.h"

namespace vantor {

// How the rows of one job are sent.
struct RowFormat {
  int16_t imageMode = 1;        // host image mode
  int planesPerPass = 1;        // planes in each host row: all when interleaved, else 1
  int32_t outputWidth = 0;      // pixels per row sent
  bool reduceWidth = false;     // output width below the image width: thin each row
  double horizontalStep = 1.0;  // source pixels per output pixel
  bool pack = false;            // the model's IsCompressImageData
  bool ascii85 = false;         // the channel's IsAscii
};

class RowEncoder {
 public:
  // Buffers for rows of `imageWidth` pixels of up to `planes` planes.
  RowEncoder(int32_t imageWidth, int planes);

  // Takes the job's format and clears the ASCII85 state. Throws std::invalid_argument when the
  // format does not fit the buffers (more planes or pixels than the image has).
  void StartJob(const RowFormat& format);

  // The bytes to write for one host row (image width pixels of the job's planes per pass, in
  // the host's layout). Valid until the next call on this encoder.
  std::span<const uint8_t> EncodeRow(const uint8_t* hostRow);

  // After the last row of packed data: the end-of-data byte, through ASCII85 when it is used.
  std::span<const uint8_t> EncodeEndOfData();

  // At the end of an ASCII85 job: the final partial group, "~>" and CR.
  std::span<const uint8_t> FinishAscii85();

  // The most bytes EncodeRow can return for one row of this image, whatever the format.
  size_t MaxEncodedRow() const { return ascii85Out_.size() > packing_.size() ? ascii85Out_.size() : packing_.size(); }

  // Bytes in one row as sent, before packing and encoding.
  size_t RowLength() const { return static_cast<size_t>(format_.outputWidth) * format_.planesPerPass; }

 private:
  std::span<const uint8_t> Encode(const uint8_t* bytes, size_t length);

  int32_t imageWidth_;
  int planes_;
  RowFormat format_;
  Ascii85State ascii85_;
  std::vector<uint8_t> conversion_;  // width x planes + 128
  std::vector<uint8_t> packing_;     // 2 x width x planes + 256
  std::vector<uint8_t> ascii85Out_;  // worst case of one packed row plus carried bytes
};

}  // namespace vantor
