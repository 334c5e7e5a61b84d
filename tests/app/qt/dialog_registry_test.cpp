// Every model the features open has a window in the editor's registry under its name.
#include <gtest/gtest.h>

#include <string_view>

#include "app/features/audio_export.h"
#include "app/features/default_pan_volume.h"
#include "app/features/instruments.h"
#include "app/features/small_dialogs.h"
#include "app/qt/qt_dialogs.h"
#include "dialog_models/midi_import_model.h"
#include "dialog_models/range_dialog_model.h"
#include "dialog_models/song_properties_model.h"

namespace zym::app {
namespace {

TEST(DialogRegistry, FindsEveryModelsWindowByName) {
  // The names are taken from the models' own constants and from ResourceName, so a model and its
  // window cannot drift apart unnoticed. The list is written by hand: a new model is checked only
  // once its name is added here.
  for (const std::string_view name :
       {MidiOptionsModel::kName, MidiImportModel::kName, AudioExportModel::kName,
        kSongPropertiesName, DefaultPanVolumeRun::kName, InstrumentsRun::kName,
        MemoryUsageRun::kName, AboutRun::kName, ThemesRun::kName,
        ResourceName(RangeDialogKind::kCopy), ResourceName(RangeDialogKind::kBulkCopy),
        ResourceName(RangeDialogKind::kPan), ResourceName(RangeDialogKind::kVolume),
        ResourceName(RangeDialogKind::kTranspose), ResourceName(RangeDialogKind::kDelete),
        ResourceName(RangeDialogKind::kSwap)}) {
    EXPECT_NE(EditorDialogs().Find(name), nullptr) << name;
  }
}

// A lookup that fails gives a null pointer, which callers can test for.
TEST(DialogRegistry, AnUnknownNameHasNoWindow) {
  EXPECT_EQ(EditorDialogs().Find("DLGNONE"), nullptr);
  // A registry made directly starts with no windows; the filled one comes from EditorDialogs().
  DialogRegistry empty;
  EXPECT_EQ(empty.Find(MidiOptionsModel::kName), nullptr);
}

}  // namespace
}  // namespace zym::app
