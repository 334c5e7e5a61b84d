// The features open their dialogs through the models' pattern of the dialog layer; MIDI
// export's options step is one of them.
#pragma once

#include "dialog_models/dialog_model.h"
#include "dialog_models/midi_options_model.h"
