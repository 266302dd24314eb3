#pragma once
// The figures `analyze_sounds` prints for each of the show's sounds.

#include <string>

void ReportMainMusic(const std::string& mp3Path);
void ReportLoaderTune(const std::string& xmPath);
void ReportCreak(const std::string& wavPath);
