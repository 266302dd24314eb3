/*
 * Walks the orders from first to last, row by row, keeping for each channel its latest note, its
 * instrument and whether the note is still held, and lists the held ones at each boundary. The
 * state carries over between patterns, so a long note appears once for every boundary it crosses.
 */
#include "tools/music/analysis/held_notes.h"

#include <cstddef>

namespace {

struct ChannelState {
  int note = 0;
  int instrument = 0;
  bool held = false;
};

bool Loops(const xmp_module& module, int instrument) {
  // Instrument 0 means none was set yet, and numbers count from 1 while the array counts from 0.
  if (instrument < 1 || instrument > module.ins || module.xxi[instrument - 1].nsm < 1) return false;
  const int sample = module.xxi[instrument - 1].sub[0].sid;
  return sample >= 0 && sample < module.smp && (module.xxs[sample].flg & XMP_SAMPLE_LOOP) != 0;
}

// A pattern stores track numbers, one for each channel, and the tracks hold the events.
const xmp_event& EventAt(const xmp_module& module, int pattern, int row, int channel) {
  return module.xxt[module.xxp[pattern]->index[channel]]->event[row];
}

}  // namespace

std::vector<HeldNote> NotesHeldAtPatternEnds(const xmp_module& module) {
  std::vector<HeldNote> heldNotes;
  std::vector<ChannelState> channels(static_cast<std::size_t>(module.chn));
  for (int order = 0; order < module.len; ++order) {
    const int pattern = module.xxo[order];
    for (int row = 0; row < module.xxp[pattern]->rows; ++row) {
      for (int channel = 0; channel < module.chn; ++channel) {
        const xmp_event& event = EventAt(module, pattern, row, channel);
        ChannelState& state = channels[static_cast<std::size_t>(channel)];
        // Kept for later notes that name no instrument of their own.
        if (event.ins != 0) state.instrument = event.ins;
        if (event.note == XMP_KEY_OFF || event.note == XMP_KEY_CUT) {
          state.held = false;
        } else if (event.note > 0 && event.note <= 128) {
          state.note = event.note;
          state.held = Loops(module, state.instrument);
        }
      }
    }
    // The last order has no following pattern, so what it leaves held is not listed.
    if (order + 1 >= module.len) break;
    const int next = module.xxo[order + 1];
    for (int channel = 0; channel < module.chn; ++channel) {
      const ChannelState& state = channels[static_cast<std::size_t>(channel)];
      if (!state.held) continue;
      const int nextNote = EventAt(module, next, 0, channel).note;
      heldNotes.push_back({order, channel, state.note, state.instrument, !(nextNote > 0 && nextNote <= 128)});
    }
  }
  return heldNotes;
}
