#pragma once
// Every resource embedded in the executable: the name the program finds it by (UTF-8; the "Ö" is
// U+00D6) and its file in resources/. cmake/embed_resources.cmake reads the entries of this file,
// so one line here is all it takes to embed another file.

struct ResourceName {
  const char* Name;
  const char* File;
};

inline constexpr ResourceName kLoaderTuneResource{"XM_MUSIK", "loader_tune.xm"};
inline constexpr ResourceName kMainMusicResource{"MP3_MUSIK", "main_music.mp3"};
inline constexpr ResourceName kPoleResource{"PNG_ELSPOLAR", "pole.png"};
inline constexpr ResourceName kLogoResource{"PNG_VORKLAN", "logo.png"};
inline constexpr ResourceName kWildLogoResource{"PNG_VORKLANWILDLOGO", "wild_logo.png"};
inline constexpr ResourceName kSharpTitleResource{"PNG_OBLUR", "title.png"};
inline constexpr ResourceName kBlurredTitleResource{"PNG_VELDRIM", "title_blurred.png"};
inline constexpr ResourceName kDoorResource{"PNG_DÖRREN", "door.png"};
inline constexpr ResourceName kFigureResource{"PNG_GUBBEN", "figure.png"};
inline constexpr ResourceName kFigureAnimResource{"ANIM_GUBBE", "figure.anim"};
inline constexpr ResourceName kDoorAnimResource{"ANIM_DÖRR", "door.anim"};
inline constexpr ResourceName kGreetingsAnimResource{"ANIM_GREETINGS", "greetings.anim"};
inline constexpr ResourceName kCreditsAnimResource{"ANIM_CREDITS", "credits.anim"};
inline constexpr ResourceName kCreakResource{"WAV_KNARR", "creak.wav"};
inline constexpr ResourceName kIconResource{"ICONEN", "icon.ico"};
inline constexpr ResourceName kDialogPictureResource{"SETUP_BACKGROUND", "dialog.png"};

// The catalogue of the show: the fourteen resources the loading sequence reads.
inline constexpr ResourceName kShowCatalogue[] = {
    kLoaderTuneResource, kMainMusicResource,     kPoleResource,        kLogoResource,   kWildLogoResource,
    kSharpTitleResource, kBlurredTitleResource,  kDoorResource,        kFigureResource, kFigureAnimResource,
    kDoorAnimResource,   kGreetingsAnimResource, kCreditsAnimResource, kCreakResource,
};
