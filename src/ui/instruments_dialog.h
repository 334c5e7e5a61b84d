// The Instruments dialog (DLGWAVE), built in code over the editor's model of it: sixteen
// lists of waveforms and drums, the melody tracks' frequency fields and pipi boxes, the
// preview slider, the "WAVE100" picture and the buttons. Each control's objectName is its
// id, Save is "1" and Cancel "2". The window only shows the model and reports what the user
// does; the model rebuilds and previews the voices. UI thread.
//
// The model lives in the editor's layer above this one, so the dialog takes any object with
// the operations of InstrumentsDialogModel (the editor's InstrumentsModel, or a test's fake)
// and reaches it through a small adapter made here.
#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "core/song_types.h"
#include "view/surface.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;

namespace zym::ui {

// Control ids of the dialog.
namespace wave_ids {
inline constexpr std::array<int, kMelodyTracks> kMelodyLists{1014, 1015, 1007, 1009,
                                                             1010, 1011, 1012, 1013};
inline constexpr std::array<int, kTrackCount - kMelodyTracks> kDrumLists{1016, 1017, 1008, 1018,
                                                                         1019, 1020, 1021, 1022};
inline constexpr int kFirstFreqField = 1023;   // 1023 .. 1030, melody tracks 0 .. 7
inline constexpr int kFirstPipiBox = 1108;     // 1108 .. 1115
inline constexpr int kFirstTrackLabel = 1085;  // 1085 .. 1100, tracks 0 .. 15
inline constexpr int kSlider = 1042;
inline constexpr int kNoteLabel = 1106;
inline constexpr int kReset = 1043;
inline constexpr int kChangeHeight = 1102;
inline constexpr int kPicture = 1084;
inline constexpr int kSave = 1;
inline constexpr int kCancel = 2;
}  // namespace wave_ids

// The list of track 0 .. 15.
inline constexpr int ListId(int track) {
  return track < kMelodyTracks ? wave_ids::kMelodyLists[static_cast<size_t>(track)]
                               : wave_ids::kDrumLists[static_cast<size_t>(track - kMelodyTracks)];
}

// The operations the dialog calls; the names are the model's own.
class InstrumentsDialogPort {
 public:
  virtual ~InstrumentsDialogPort() = default;
  virtual const Surface& Picture() const = 0;
  virtual std::vector<std::string> ListRows(int track) const = 0;
  virtual int ListSelection(int track) const = 0;
  virtual int ListTopRow(int track) const = 0;
  virtual std::string TrackLabel(int track) const = 0;
  virtual std::string FreqText(int track) const = 0;
  virtual bool Pipi(int track) const = 0;
  virtual int SelectedTrack() const = 0;
  virtual int PreviewKey() const = 0;
  virtual std::string NoteLabel() const = 0;
  virtual Rect ListPlace(int track) const = 0;
  virtual Rect LabelPlace(int track) const = 0;
  virtual Rect PicturePlace() const = 0;
  virtual void ChooseRow(int track, int row) = 0;
  virtual void FocusList(int track) = 0;
  virtual void SetFreqText(int track, std::string_view text) = 0;
  virtual void SetPipi(int track, bool on) = 0;
  virtual void MoveSlider(int key) = 0;
  virtual int ClickAt(int x, int y) = 0;
  virtual void ReleaseButton() = 0;
  virtual void CycleLayout() = 0;
  virtual void Reset() = 0;
  virtual void Save() = 0;
  virtual void Cancel() = 0;
};

template <typename M>
concept InstrumentsDialogModel = requires(M& m, const M& c, int i, std::string_view text) {
  { c.Picture() } -> std::convertible_to<const Surface&>;
  { c.ListRows(i) } -> std::convertible_to<std::vector<std::string>>;
  { c.ListSelection(i) } -> std::convertible_to<int>;
  { c.ListTopRow(i) } -> std::convertible_to<int>;
  { c.TrackLabel(i) } -> std::convertible_to<std::string>;
  { c.FreqText(i) } -> std::convertible_to<std::string>;
  { c.Pipi(i) } -> std::convertible_to<bool>;
  { c.SelectedTrack() } -> std::convertible_to<int>;
  { c.PreviewKey() } -> std::convertible_to<int>;
  { c.NoteLabel() } -> std::convertible_to<std::string>;
  { c.ListPlace(i) } -> std::convertible_to<Rect>;
  { c.LabelPlace(i) } -> std::convertible_to<Rect>;
  { c.PicturePlace() } -> std::convertible_to<Rect>;
  m.ChooseRow(i, i);
  m.FocusList(i);
  m.SetFreqText(i, text);
  m.SetPipi(i, true);
  m.MoveSlider(i);
  { m.ClickAt(i, i) } -> std::convertible_to<int>;
  m.ReleaseButton();
  m.CycleLayout();
  m.Reset();
  m.Save();
  m.Cancel();
};

template <InstrumentsDialogModel M>
class InstrumentsPortFor final : public InstrumentsDialogPort {
 public:
  explicit InstrumentsPortFor(M& model) : m_(model) {}
  const Surface& Picture() const override { return m_.Picture(); }
  std::vector<std::string> ListRows(int t) const override { return m_.ListRows(t); }
  int ListSelection(int t) const override { return m_.ListSelection(t); }
  int ListTopRow(int t) const override { return m_.ListTopRow(t); }
  std::string TrackLabel(int t) const override { return m_.TrackLabel(t); }
  std::string FreqText(int t) const override { return m_.FreqText(t); }
  bool Pipi(int t) const override { return m_.Pipi(t); }
  int SelectedTrack() const override { return m_.SelectedTrack(); }
  int PreviewKey() const override { return m_.PreviewKey(); }
  std::string NoteLabel() const override { return m_.NoteLabel(); }
  Rect ListPlace(int t) const override { return m_.ListPlace(t); }
  Rect LabelPlace(int t) const override { return m_.LabelPlace(t); }
  Rect PicturePlace() const override { return m_.PicturePlace(); }
  void ChooseRow(int t, int row) override { m_.ChooseRow(t, row); }
  void FocusList(int t) override { m_.FocusList(t); }
  void SetFreqText(int t, std::string_view text) override { m_.SetFreqText(t, text); }
  void SetPipi(int t, bool on) override { m_.SetPipi(t, on); }
  void MoveSlider(int key) override { m_.MoveSlider(key); }
  int ClickAt(int x, int y) override { return m_.ClickAt(x, y); }
  void ReleaseButton() override { m_.ReleaseButton(); }
  void CycleLayout() override { m_.CycleLayout(); }
  void Reset() override { m_.Reset(); }
  void Save() override { m_.Save(); }
  void Cancel() override { m_.Cancel(); }

 private:
  M& m_;
};

class InstrumentsDialog : public QDialog {
 public:
  // Shows `model` (which outlives the dialog) until Save, Cancel, Esc or the close box.
  template <InstrumentsDialogModel M>
  InstrumentsDialog(M& model, QWidget* owner)
      : InstrumentsDialog(std::make_unique<InstrumentsPortFor<M>>(model), owner) {}
  ~InstrumentsDialog() override;

  // Save: the fields go to the model, which commits; the dialog closes as accepted.
  void accept() override;
  // Cancel, Esc and the close box: the model puts the voices back; closes as rejected.
  void reject() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  InstrumentsDialog(std::unique_ptr<InstrumentsDialogPort> port, QWidget* owner);
  void Build();
  // Build's parts, in the order the window reads.
  void BuildLists();
  void BuildFrequencies();
  void BuildPreview();
  void BuildButtons();
  void ChainTabs();
  // Everything from the model; `scroll` also puts each list's selection tenth in view.
  void ShowModel(bool scroll);
  void ShowLabels();
  void ShowLayout();
  void ShowList(int track, bool scroll);
  void TakeFields();
  void Clicked(int x, int y);

  std::unique_ptr<InstrumentsDialogPort> port_;
  std::array<QListWidget*, kTrackCount> lists_{};
  std::array<QLabel*, kTrackCount> labels_{};
  std::array<QLineEdit*, kMelodyTracks> freq_{};
  std::array<QCheckBox*, kMelodyTracks> pipi_{};
  QSlider* slider_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* picture_ = nullptr;
  bool finished_ = false;
};

}  // namespace zym::ui
