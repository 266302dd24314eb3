// Our XM writer, read back by libxmp: a small module made here.

#include <gtest/gtest.h>
#include <xmp.h>

#include "tools/music/xm/xm_module.h"

namespace {

// The smallest module that still exercises the writer's branches: two patterns of different
// length, a full cell, partly filled cells, a key-off, and a looped sample under an envelope with
// a sustain point. The tests below start from it and rely on its being valid as returned.
XmModule TinyModule() {
  XmModule module;
  module.name = "tiny";
  module.channels = 3;
  module.initialSpeed = 4;
  module.initialBpm = 150;
  // Starts with pattern 1, so the order table cannot pass by being left at zero.
  module.orders = {1, 0, 1};
  XmPattern first(4, 3), second(2, 3);
  first.At(0, 0) = {XmNoteFromMidi(60), 1, XmVolume(40), kFxVibrato, 0x52};  // every field: the unpacked form
  first.At(1, 2) = {kXmKeyOff, 0, 0, 0, 0};
  first.At(3, 1) = {0, 0, 0, kFxArpeggio, 0x37};
  second.At(1, 1) = {XmNoteFromMidi(69), 1, 0, 0, 0};
  module.patterns = {first, second};
  XmInstrument instrument;
  instrument.name = "ramp";
  // After 1000 comes -32768: the difference, -33768, does not fit and is stored as 31768, which
  // the reader's own 16-bit addition turns back.
  instrument.sample.data = {0, 1000, -32768, 32767, -5, 7};  // deltas that wrap around 16 bits
  instrument.sample.loopStart = 2;
  instrument.sample.loopLength = 4;
  instrument.sample.relativeNote = 12;
  instrument.volumeEnvelope = {{{0, 64}, {10, 32}, {40, 0}}, 1};
  module.instruments = {instrument};
  return module;
}

TEST(XmWriter, LibxmpReadsBackWhatWasWritten) {
  std::vector<uint8_t> bytes = SerializeXm(TinyModule());
  xmp_context context = xmp_create_context();
  // Stops here on failure, since the reads below need a loaded module.
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const xmp_module& module = *info.mod;
  EXPECT_STREQ(module.name, "tiny");
  EXPECT_EQ(module.chn, 3);
  EXPECT_EQ(module.len, 3);
  EXPECT_EQ(module.xxo[0], 1);
  EXPECT_EQ(module.pat, 2 + 1) << "libxmp adds one empty pattern of its own";
  EXPECT_EQ(module.spd, 4);
  EXPECT_EQ(module.bpm, 150);

  // libxmp keeps each channel's column as a track of its own, so a cell is reached by pattern,
  // then channel, then row.
  const auto event = [&](int pattern, int channel, int row) {
    return module.xxt[module.xxp[pattern]->index[channel]]->event[row];
  };
  EXPECT_EQ(module.xxp[0]->rows, 4);
  EXPECT_EQ(module.xxp[1]->rows, 2);
  // libxmp counts notes from 1 = C-0 plus one octave, and volumes from 1 = silent.
  EXPECT_EQ(event(0, 0, 0).note, XmNoteFromMidi(60) + 12);
  EXPECT_EQ(event(0, 0, 0).ins, 1);
  EXPECT_EQ(event(0, 0, 0).vol, 41);
  EXPECT_EQ(event(0, 0, 0).fxt, kFxVibrato);
  EXPECT_EQ(event(0, 0, 0).fxp, 0x52);
  EXPECT_EQ(event(0, 2, 1).note, XMP_KEY_OFF);
  EXPECT_EQ(event(0, 1, 3).fxt, kFxArpeggio);
  EXPECT_EQ(event(0, 1, 3).fxp, 0x37);
  EXPECT_EQ(event(0, 1, 0).note, 0);
  EXPECT_EQ(event(1, 1, 1).note, XmNoteFromMidi(69) + 12);

  ASSERT_EQ(module.ins, 1);
  const xmp_instrument& instrument = module.xxi[0];
  EXPECT_STREQ(instrument.name, "ramp");
  EXPECT_EQ(instrument.aei.npt, 3);
  EXPECT_EQ(instrument.aei.sus, 1);
  // Envelope points lie flat as tick, value pairs: entries 2 and 3 are the second point, {10, 32}.
  EXPECT_EQ(instrument.aei.data[2], 10);
  EXPECT_EQ(instrument.aei.data[3], 32);
  EXPECT_EQ(instrument.sub[0].xpo, 12);
  const xmp_sample& sample = module.xxs[instrument.sub[0].sid];
  // The file holds 12 bytes, libxmp counts 6 frames; the comparison below reads exactly that many.
  ASSERT_EQ(sample.len, 6);
  EXPECT_EQ(sample.lps, 2);
  // The loop end is exclusive: start 2 plus length 4.
  EXPECT_EQ(sample.lpe, 6);
  EXPECT_TRUE(sample.flg & XMP_SAMPLE_16BIT);
  EXPECT_TRUE(sample.flg & XMP_SAMPLE_LOOP);
  const int16_t* frames = reinterpret_cast<const int16_t*>(sample.data);
  EXPECT_EQ(std::vector<int16_t>(frames, frames + 6), TinyModule().instruments[0].sample.data);
  xmp_release_module(context);
  xmp_free_context(context);
}

// Each case spoils one thing in a fresh valid module, so the exception can come only from that.
TEST(XmWriter, RefusesWhatTheFormatCannotHold) {
  XmModule tooManyPoints = TinyModule();
  tooManyPoints.instruments[0].volumeEnvelope.points.assign(13, {0, 64});
  EXPECT_THROW(SerializeXm(tooManyPoints), std::invalid_argument);
  XmModule loopPastEnd = TinyModule();
  loopPastEnd.instruments[0].sample.loopLength = 5;  // frames 2 to 7 of 6
  EXPECT_THROW(SerializeXm(loopPastEnd), std::invalid_argument);
  XmModule mismatchedPattern = TinyModule();
  // Two channels in a module of three.
  mismatchedPattern.patterns.emplace_back(8, 2);
  EXPECT_THROW(SerializeXm(mismatchedPattern), std::invalid_argument);
}

}  // namespace
