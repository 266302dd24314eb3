#pragma once
// Frames handed to ffmpeg in its own process while the next frames render; the soundtrack joins
// them at the end.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

bool FfmpegAvailable();

class VideoEncoder {
 public:
  VideoEncoder(std::string path, int width, int height, int fps);
  ~VideoEncoder();
  bool Ok() const { return ok_; }
  void Push(std::vector<std::uint8_t> rgb);  // a frame, top row first; waits while the queue is full
  // Closes the video, joins it with the sound (interleaved 16-bit stereo at 44100 Hz) as H.264
  // and AAC, and removes the intermediate files. Empty when the video is written; otherwise what
  // failed, and no video is left.
  std::string Finish(const std::vector<std::int16_t>& audio);
  // Stops ffmpeg at once and removes whatever was written.
  void Abort();

 private:
  void WriteFrames();
  void StopWriter();
  void RemoveFiles(bool output);

  std::string path_, videoOnly_, rawAudio_;
  int pid_ = -1;
  int pipe_ = -1;
  bool ok_ = false;
  bool closing_ = false;
  bool writeFailed_ = false;
  std::deque<std::vector<std::uint8_t>> queue_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread writer_;
};
