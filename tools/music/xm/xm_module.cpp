/*
 * Turns an XmModule into the bytes of an XM file. The order count and the patterns' channel counts
 * are checked first; then the header, the patterns and the instruments are appended to one
 * ByteWriter, each instrument followed directly by its sample's header and data. Envelope size and
 * loop range are checked only when their instrument is reached, but the bytes are returned at the
 * very end, so a caller gets a complete file or an std::invalid_argument.
 */
#include "tools/music/xm/xm_module.h"

#include <stdexcept>

#include "tools/music/common/byte_writer.h"

namespace {

// 4 bytes for the size itself, eight 16-bit fields and 256 orders: 4 + 16 + 256.
constexpr uint32_t kHeaderSize = 276;  // from the size field to the end of the order table
constexpr uint32_t kPatternHeaderSize = 9;
constexpr uint32_t kInstrumentHeaderSize = 263;  // with one sample, as FastTracker 2 writes it
constexpr uint32_t kSampleHeaderSize = 40;
constexpr size_t kMaxEnvelopePoints = 12;

// The packed form: a flag byte (high bit set) says which of the five fields follow.
void WritePackedCell(ByteWriter& out, const XmCell& cell) {
  // A field left out reads back as 0, so only nonzero ones are written: note, instrument and
  // volume alone give 0x87 and three bytes.
  uint8_t flags = 0x80;
  if (cell.note) flags |= 0x01;
  if (cell.instrument) flags |= 0x02;
  if (cell.volume) flags |= 0x04;
  if (cell.effect) flags |= 0x08;
  if (cell.param) flags |= 0x10;
  if (flags == 0x9F) {  // everything present: the unpacked form is one byte shorter
    // A reader tells the two forms apart by the high bit of the first byte, which is clear in an
    // XM note.
    out.U8(cell.note);
  } else {
    out.U8(flags);
    if (cell.note) out.U8(cell.note);
  }
  if (cell.instrument) out.U8(cell.instrument);
  if (cell.volume) out.U8(cell.volume);
  if (cell.effect) out.U8(cell.effect);
  if (cell.param) out.U8(cell.param);
}

void WritePattern(ByteWriter& out, const XmPattern& pattern) {
  // Packed aside first, because the header before it must state the packed size.
  ByteWriter data;
  bool anything = false;
  for (const XmCell& cell : pattern.cells) {
    WritePackedCell(data, cell);
    anything |= !cell.Empty();
  }
  out.U32(kPatternHeaderSize);
  out.U8(0);  // packing type
  out.U16(static_cast<uint32_t>(pattern.rows));
  // Without this, an empty pattern of 64 rows and 10 channels would still take 640 flag bytes.
  out.U16(anything ? static_cast<uint32_t>(data.Size()) : 0);  // size 0 marks an empty pattern
  if (anything) out.Append(data.Bytes());
}

void WriteEnvelopePoints(ByteWriter& out, const XmEnvelope& envelope) {
  // The table has a fixed 12 slots of 4 bytes; the point count written later says how many are
  // real.
  for (size_t i = 0; i < kMaxEnvelopePoints; ++i) {
    const XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{0, 0};
    out.U16(point.tick);
    out.U16(point.value);
  }
}

void WriteInstrumentHeader(ByteWriter& out, const XmInstrument& instrument) {
  const size_t start = out.Size();
  const XmEnvelope& volume = instrument.volumeEnvelope;
  if (volume.points.size() > kMaxEnvelopePoints) throw std::invalid_argument("too many envelope points");
  out.U32(kInstrumentHeaderSize);
  out.Text(instrument.name, 22);
  out.U8(0);   // type
  out.U16(1);  // samples
  out.U32(kSampleHeaderSize);
  out.Zeros(96);  // every note plays sample 0
  WriteEnvelopePoints(out, volume);
  WriteEnvelopePoints(out, XmEnvelope{});
  out.U8(static_cast<uint32_t>(volume.points.size()));
  out.U8(0);  // panning points
  // No sustain is written as point 0, which only the missing flag below tells from a real sustain
  // at point 0.
  out.U8(volume.sustainPoint < 0 ? 0 : static_cast<uint32_t>(volume.sustainPoint));
  out.Zeros(2);  // volume loop
  out.Zeros(3);  // panning sustain and loop
  // Bit 0 turns the envelope on, bit 1 its sustain point.
  uint8_t volumeType = volume.points.empty() ? 0 : 1;
  if (volume.sustainPoint >= 0) volumeType |= 2;
  out.U8(volumeType);
  out.U8(0);     // panning type
  out.Zeros(4);  // auto-vibrato
  out.U16(instrument.fadeout);
  // The fields above take 241 bytes; the rest is padding up to the declared size, so a field added
  // above shortens it by itself.
  out.Zeros(kInstrumentHeaderSize - (out.Size() - start));
}

void WriteSampleHeader(ByteWriter& out, const XmSample& sample) {
  const uint32_t frames = static_cast<uint32_t>(sample.data.size());
  // Counted in frames, before the doubling to bytes; a loop may end exactly at the last frame.
  if (sample.loopStart + sample.loopLength > frames) throw std::invalid_argument("loop beyond sample");
  out.U32(frames * 2);  // lengths are in bytes
  out.U32(sample.loopStart * 2);
  out.U32(sample.loopLength * 2);
  out.U8(sample.volume);
  out.U8(static_cast<uint8_t>(sample.finetune));
  out.U8((sample.loopLength ? 0x01 : 0x00) | 0x10);  // forward loop, 16-bit
  out.U8(sample.panning);
  out.U8(static_cast<uint8_t>(sample.relativeNote));
  out.U8(0);
  out.Text(sample.name, 22);
}

void WriteSampleData(ByteWriter& out, const XmSample& sample) {
  int16_t previous = 0;
  for (int16_t value : sample.data) {
    // XM stores differences, the first one against 0. Unsigned arithmetic lets them wrap: from
    // 1000 to -32768 is written as 0x7C18.
    out.U16(static_cast<uint16_t>(static_cast<uint16_t>(value) - static_cast<uint16_t>(previous)));
    previous = value;
  }
}

}  // namespace

std::vector<uint8_t> SerializeXm(const XmModule& module) {
  // The order table has 256 one-byte slots, and those past the last order are filled with 0.
  if (module.orders.empty() || module.orders.size() > 256) throw std::invalid_argument("order count");
  for (const XmPattern& pattern : module.patterns) {
    if (pattern.channels != module.channels) throw std::invalid_argument("pattern channel count");
  }
  ByteWriter out;
  out.Text("Extended Module: ", 17);
  out.Text(module.name, 20);
  out.U8(0x1A);
  out.Text(module.trackerName, 20);
  out.U16(0x0104);
  out.U32(kHeaderSize);
  out.U16(static_cast<uint32_t>(module.orders.size()));
  out.U16(static_cast<uint32_t>(module.restartPosition));
  out.U16(static_cast<uint32_t>(module.channels));
  out.U16(static_cast<uint32_t>(module.patterns.size()));
  out.U16(static_cast<uint32_t>(module.instruments.size()));
  out.U16(module.linearFrequencies ? 1 : 0);
  out.U16(static_cast<uint32_t>(module.initialSpeed));
  out.U16(static_cast<uint32_t>(module.initialBpm));
  for (size_t i = 0; i < 256; ++i) out.U8(i < module.orders.size() ? module.orders[i] : 0);

  for (const XmPattern& pattern : module.patterns) WritePattern(out, pattern);
  // XM holds no table of offsets: a reader finds each part by the sizes before it, so this order
  // is fixed.
  for (const XmInstrument& instrument : module.instruments) {
    WriteInstrumentHeader(out, instrument);
    WriteSampleHeader(out, instrument.sample);
    WriteSampleData(out, instrument.sample);
  }
  return out.Bytes();
}
