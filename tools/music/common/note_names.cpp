/*
 * Turns melody text into timed notes. ParseMelody splits on whitespace, passes each pitch name to
 * MidiFromName, and keeps a running position so that a note or rest starts where the one before it
 * ended.
 */
#include "tools/music/common/note_names.h"

#include <sstream>
#include <stdexcept>

int MidiFromName(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("note name: " + name);
  int semitone = kSemitone[name[0] - 'A'];
  size_t next = 1;
  if (name[next] == '#') semitone += 1, ++next;
  else if (name[next] == 'b') semitone -= 1, ++next;
  // One octave digit must end the name. The length test comes first, so "C#" is rejected before a
  // digit is looked for.
  if (next + 1 != name.size() || name[next] < '0' || name[next] > '9')
    throw std::invalid_argument("note name: " + name);
  // C4 is 12 * (4 + 1) + 0 = 60. Octaves turn over at C, so A4 is 69, above C4.
  return 12 * (name[next] - '0' + 1) + semitone;
}

std::vector<MelodyNote> ParseMelody(const std::string& text) {
  std::vector<MelodyNote> notes;
  std::istringstream tokens(text);
  std::string token;
  int position = 0;
  while (tokens >> token) {
    if (token == "|") continue;  // bar lines are for the reader
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("melody token: " + token);
    const std::string name = token.substr(0, colon);
    const int length = std::stoi(token.substr(colon + 1));
    if (length <= 0) throw std::invalid_argument("melody token: " + token);
    notes.push_back({position, name == "-" ? -1 : MidiFromName(name), length});
    // Rests advance the position too: "E5:2 -:4 G5:2" starts at 0, 2 and 6.
    position += length;
  }
  return notes;
}
