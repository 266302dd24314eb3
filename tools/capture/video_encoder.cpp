/*
 * Encodes a video by piping raw RGB frames into a child ffmpeg, then runs a second ffmpeg that
 * copies the encoded stream and adds the sound. Push hands frames to a writer thread through a
 * bounded queue; mutex_ guards queue_ and closing_, and changed_ signals both a new frame and a
 * freed slot. An ending has a fixed order: join the thread, close the pipe so that ffmpeg sees the
 * end of its input, then wait for the process. A joinable writer_ marks an encoder that is still
 * running.
 */
#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

constexpr std::size_t kQueuedFrames = 3;

// Starts ffmpeg with `args`; its standard input is a new pipe when `stdinPipe` is given.
int SpawnFfmpeg(const std::vector<std::string>& args, int* stdinPipe) {
  std::vector<char*> argv;
  // -xerror: without it ffmpeg exits with 0 even when it could not finish its file (a full disk).
  std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-xerror", "-nostdin", "-y"};
  // Index 5 is "-nostdin", counted from "ffmpeg" at 0; an option added ahead of it shifts the
  // index.
  if (stdinPipe) all.erase(all.begin() + 5);  // it reads the frames from standard input
  all.insert(all.end(), args.begin(), args.end());
  // The pointers are taken after the last change to `all`, as a reallocation would leave them
  // dangling.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (stdinPipe) {
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // A write end left open in the child would keep ffmpeg from ever seeing the end of its input.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
  }
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (stdinPipe) {
    close(fds[0]);
    if (error != 0) close(fds[1]);
    else *stdinPipe = fds[1];
  }
  return error == 0 ? pid : -1;
}

// Reaps the child. The test for a positive pid comes first because waitpid(-1) would wait for any
// child, not report the failed start.
bool WaitSucceeded(int pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool FfmpegAvailable() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/ffmpeg").c_str(), X_OK) == 0) return true;
  return false;
}

VideoEncoder::VideoEncoder(std::string path, int width, int height, int fps)
    : path_(std::move(path)), videoOnly_(path_ + ".video.mp4"), rawAudio_(path_ + ".audio.raw") {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  pid_ = SpawnFfmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24",   "-s",      size,      "-framerate", std::to_string(fps),
                      "-i", "-",        "-an",      "-c:v",    "libx264", "-preset", "veryfast",   "-crf",
                      "18", "-pix_fmt", "yuv420p",  videoOnly_},
                     &pipe_);
  ok_ = pid_ > 0;
  if (ok_) writer_ = std::thread(&VideoEncoder::WriteFrames, this);
}

VideoEncoder::~VideoEncoder() {
  // Destroying a joinable std::thread ends the program, so an encoder left unfinished is aborted
  // and its files removed.
  if (writer_.joinable()) Abort();
}

// Needs Ok(): without the writer thread nothing drains the queue, and the fourth call would wait
// for ever.
void VideoEncoder::Push(std::vector<std::uint8_t> rgb) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueuedFrames; });
  queue_.push_back(std::move(rgb));
  changed_.notify_all();
}

void VideoEncoder::WriteFrames() {
  for (;;) {
    std::vector<std::uint8_t> frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
      // closing_ alone does not end the loop: frames still queued are written first, unless
      // StopWriter has cleared them.
      if (queue_.empty()) return;
      frame = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    // A pipe may take only part of a frame, so `done` carries on from there. After a failure
    // frames are still taken off the queue but not written, which keeps Push from blocking.
    for (std::size_t done = 0; done < frame.size() && !writeFailed_;) {
      const ssize_t n = write(pipe_, frame.data() + done, frame.size() - done);
      if (n <= 0) writeFailed_ = true;
      else done += static_cast<std::size_t>(n);
    }
  }
}

void VideoEncoder::StopWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    queue_.clear();
    changed_.notify_all();
  }
  writer_.join();
  close(pipe_);
}

void VideoEncoder::RemoveFiles(bool output) {
  std::remove(videoOnly_.c_str());
  std::remove(rawAudio_.c_str());
  if (output) std::remove(path_.c_str());
}

std::string VideoEncoder::Finish(const std::vector<std::int16_t>& audio) {
  if (!writer_.joinable()) return "ffmpeg was not running";
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  writer_.join();
  close(pipe_);
  std::string failure;
  // The wait stands first so that the child is reaped even when a write has failed.
  if (!WaitSucceeded(pid_) || writeFailed_) {
    failure = "ffmpeg failed to encode the frames";
  } else {
    std::ofstream raw(rawAudio_, std::ios::binary);
    raw.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size() * 2));
    // Closed before the check, so that an error in flushing the last bytes counts too.
    raw.close();
    if (raw.fail()) failure = "cannot write the sound to " + rawAudio_;
  }
  if (failure.empty() &&
      !WaitSucceeded(SpawnFfmpeg({"-i",   videoOnly_, "-f",   "s16le", "-ar",       "44100",      "-ac",  "2",
                                  "-i",   rawAudio_,  "-map", "0:v",   "-map",      "1:a",        "-c:v", "copy",
                                  "-c:a", "aac",      "-b:a", "192k",  "-movflags", "+faststart", path_},
                                 nullptr)))
    failure = "ffmpeg failed to join the frames and the sound";
  RemoveFiles(!failure.empty());
  return failure;
}

void VideoEncoder::Abort() {
  if (!writer_.joinable()) return;
  // The kill comes first: the writer may be stuck in write on a full pipe, and StopWriter's join
  // would wait for it.
  kill(pid_, SIGKILL);
  StopWriter();
  WaitSucceeded(pid_);
  RemoveFiles(true);
}
