/*
 * Holds the storage for the show's shared assets; sound handles and texture names start at zero,
 * meaning none.
 */
#include "assets/show_assets.h"

SoundHandle MainMusic = 0;
SoundHandle CreakSound = 0;
SoundHandle LoaderMusic = 0;

std::uint32_t PoleTexture = 0, LogoTexture = 0, WildLogoTexture = 0, SharpTitleTexture = 0, BlurredTitleTexture = 0,
              DoorTexture = 0, FigureTexture = 0;
PunktRita FigureAnim, DoorAnim, GreetingsAnim, CreditsAnim;
