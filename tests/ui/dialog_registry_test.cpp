// Every model the features open has a window in the editor's registry under its name, and a
// window shows only the model type it was registered for.
#include "ui/dialog_registry.h"

#include <gtest/gtest.h>

#include <string_view>

#include "dialog_models/about_model.h"
#include "dialog_models/audio_export_model.h"
#include "dialog_models/default_pan_volume_model.h"
#include "dialog_models/instruments_model.h"
#include "dialog_models/memory_usage_model.h"
#include "dialog_models/midi_import_model.h"
#include "dialog_models/midi_options_model.h"
#include "dialog_models/range_dialog_model.h"
#include "dialog_models/song_properties_model.h"
#include "dialog_models/themes_model.h"

namespace zym::ui {
namespace {

// Checks the table that leads from a model's name to the function showing its window. A lookup
// goes by name alone and gives null for an unknown one; the function found then checks the model's
// real type before it runs the registered code.
TEST(DialogRegistry, FindsEveryModelsWindowByName) {
  // A braced list in a range-for needs elements of one type, so each name here is a string_view.
  // The list is kept by hand: a new dialog is covered only once its name is added.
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

TEST(DialogRegistry, AnUnknownNameHasNoWindow) {
  EXPECT_EQ(EditorDialogs().Find("DLGNONE"), nullptr);
  // A registry made here starts without entries, even for a name that the editor's own registry
  // knows.
  DialogRegistry empty;
  EXPECT_EQ(empty.Find(MidiOptionsModel::kName), nullptr);
}

// A model that borrows another dialog's name.
struct Impostor final : DialogModel {
  std::string_view Name() const override { return AboutRun::kName; }
};

TEST(DialogRegistry, AModelOfAnotherTypeUnderANameIsRefusedUnshown) {
  DialogRegistry registry;
  int shown = 0;
  static int* count = nullptr;
  // The lambda captures nothing and reaches the counter through the static pointer. It is assigned
  // separately because a static initialiser runs only once, and a repeated run needs the address
  // of its own local.
  count = &shown;
  registry.Add<AboutRun>(AboutRun::kName, [](AboutRun&, QWidget*) {
    ++*count;
    return DialogAnswer::kOk;
  });
  Impostor impostor;
  const DialogRegistry::Show* show = registry.Find(impostor.Name());
  // The name matches, so the lookup succeeds; the refusal comes only from the call below.
  ASSERT_NE(show, nullptr);
  EXPECT_EQ((*show)(impostor, nullptr), DialogAnswer::kCancel);
  AboutRun about(nullptr);
  EXPECT_EQ((*show)(about, nullptr), DialogAnswer::kOk);
  // One call out of two reached the lambda, so the impostor got kCancel without any window code
  // running.
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace zym::ui
