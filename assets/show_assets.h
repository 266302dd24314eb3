#pragma once
// What the loading sequence loads for the scenes: the sound streams, the textures and the line
// animations. Written only while loading; the scenes read them, and the timeline deletes each
// texture once the scenes that draw it are over.
#include <cstdint>

#include "assets/stroke_animation.h"
#include "audio/sound.h"

extern SoundHandle MainMusic;
extern SoundHandle CreakSound;
extern SoundHandle LoaderMusic;  // no step assigns it; the shutdown still stops and frees it

extern std::uint32_t PoleTexture, LogoTexture, WildLogoTexture, SharpTitleTexture, BlurredTitleTexture, DoorTexture,
    FigureTexture;
extern PunktRita FigureAnim, DoorAnim, GreetingsAnim, CreditsAnim;
