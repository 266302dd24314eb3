#pragma once
// The setup dialog (module DemoSetupDia): display mode, vertical sync and windowed choice.
#include <FL/Fl_Double_Window.H>

#include "app/launch_settings.h"

class TVorklanDemoSetup : public Fl_Double_Window, public LaunchSettings {
 public:
  TVorklanDemoSetup();
};

// The dialog object, or null when there is none.
extern TVorklanDemoSetup* VorklanDemoSetup;
