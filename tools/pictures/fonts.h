/*
 * Absolute paths of the lettering fonts, for passing to Font, whose constructor throws if a file
 * cannot be opened; the packages must therefore be installed wherever the pictures are generated.
 */
#pragma once
// Debian's fonts used for lettering (fonts-dejavu-core, fonts-urw-base35).

namespace pictures {

inline constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kSansCondensedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
inline constexpr const char* kGothicDemi = "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf";
inline constexpr const char* kGothicBook = "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf";

}  // namespace pictures
