/*
 * Converts between WAV bytes and AudioClip samples held as floats in -1..1. Reading goes from
 * ReadWavFile through DecodeWav, which walks the chunks, checks the format and only then hands
 * each sample to DecodeSample. Writing goes from WriteWavFile through EncodeWav, which lays out a
 * fixed 44-byte header and 16-bit samples. Multi-byte header fields are assembled byte by byte in
 * little-endian order, so their reading doesn't depend on the host.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace pincut {
namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The casts come before the shifts: p[3] << 24 on a plain int could run into the sign bit.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

std::shared_ptr<AudioClip> Fail(const std::string& where, const std::string& why) {
  Log::Error("sound " + where + ": " + why);
  return nullptr;
}

// Integer samples are divided by the size of their negative range, so the lowest value gives
// exactly -1 and the highest stays just under 1. The caller has already limited bits to the
// handled widths, which is why default can mean 32.
float DecodeSample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN and infinities become silence, as clamp alone would let a NaN through into the clip.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      return (float(p[0]) - 128.0f) / 128.0f;
    case 16:
      return float(int16_t(U16(p))) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that the shift back down carries the sign.
      // Bytes 00 00 80 make 0x80000000, then -8388608, then -1.0.
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      return float(v) / 8388608.0f;
    }
    default:
      return float(int32_t(U32(p))) / 2147483648.0f;
  }
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& where) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(where, "not a RIFF/WAVE file");
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  // Decoding waits until the walk is over, so the format chunk may also follow the data. Unknown
  // chunks are skipped, and of repeated chunks the last one counts.
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    const size_t size = U32(chunk + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction can't wrap; adding size
    // to body instead might on a 32-bit size_t.
    if (size > bytes.size() - body) {
      // A data chunk cut short (a recording that was never finalised) still plays what is there.
      if (std::memcmp(chunk, "data", 4) != 0) return Fail(where, "a chunk runs past the end of the file");
    }
    const size_t available = std::min(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return Fail(where, "the format chunk is too short");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      if (format == kFormatExtensible) {
        if (available < 40) return Fail(where, "the extensible format chunk is too short");
        format = U16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = available;
    }
    // Chunks start on even offsets, so an odd one has a padding byte after it: a body at 20 with 5
    // bytes puts the next header at 26.
    at = body + available + (available & 1);
  }
  if (!haveFormat) return Fail(where, "no format chunk");
  if (!data) return Fail(where, "no data chunk");
  const bool isFloat = format == kFormatFloat;
  if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32))
    return Fail(where, "sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                           " bits (PCM of 8/16/24/32 bits or 32-bit float are read)");
  if (channels != 1 && channels != 2) return Fail(where, std::to_string(channels) + " channels (1 or 2 are read)");
  auto clip = AudioClip::Create(where, 0, channels, int(rate));
  if (!clip) return nullptr;
  const size_t stride = bits / 8;
  const size_t count = dataSize / stride;
  // Drops an unpaired last sample so that the clip holds whole frames. Ten bytes of 16-bit stereo
  // are 5 samples, of which 4 are kept.
  clip->data.resize(count - count % channels);
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = DecodeSample(data + i * stride, bits, isFloat);
  return clip;
}

std::shared_ptr<AudioClip> ReadWavFile(const std::string& file) {
  // In one read of its known size: byte by byte through the stream buffer, the
  // game's sounds took a few milliseconds of every start.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Fail(file, "cannot open it");
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(file, "not a file");
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return Fail(file, "cannot read its size");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file, "cannot open it");
  // An empty file gives an empty vector here, which DecodeWav then refuses as too short.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return Fail(file, "cannot read it");
  return DecodeWav(bytes, file);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = uint32_t(clip.data.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the samples.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, uint16_t(clip.channels));
  Put32(out, uint32_t(clip.frequency));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(out, uint32_t(clip.frequency * clip.channels * 2));
  Put16(out, uint16_t(clip.channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (float s : clip.data) {
    const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // Scaled by 32767 because 1.0 times 32768 wouldn't fit in an int16_t.
    Put16(out, uint16_t(int16_t(std::lround(c * 32767.0f))));
  }
  return out;
}

bool WriteWavFile(const AudioClip& clip, const std::string& file) {
  const auto bytes = EncodeWav(clip);
  std::ofstream out(file, std::ios::binary);
  // A stream that failed to open also fails this write, so one test reports both.
  if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
    Log::Error("sound " + file + ": cannot write it");
    return false;
  }
  return true;
}

}  // namespace pincut
