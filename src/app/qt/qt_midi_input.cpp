#include "app/qt/qt_midi_input.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <algorithm>

#include "app/features/editor_links.h"
#include "app/features/step_input.h"
#include "app/qt/command_menu.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {
constexpr int kPianoFreq = 1000;  // the piano's neutral tuning, as the computer keyboard's
}  // namespace

// Mnemonic marks are taken out of a copy of the title, so "&Preferences" and "P&references" both
// match.
QMenu* PreferencesMenu(const CommandMenu& menu) {
  for (QMenu* m : menu.TopMenus())
    if (m->title().remove('&') == QStringLiteral("Preferences")) return m;
  return nullptr;
}

QtMidiInput::QtMidiInput(const Refs& refs, QWidget* owner, QMenu* preferences,
                         midi_in::MidiInputPort* port)
    : song_(refs.song),
      engine_(refs.engine),
      shell_(refs.shell),
      gate_(refs.gate),
      step_(refs.step),
      links_(refs.links) {
  if (!port) {
    own_port_ = midi_in::MakeSystemMidiInput();
    port = own_port_.get();
  }
  model_ = std::make_unique<MidiInput>(*this, *port);
  links_.SetMidiLitKeys(&model_->LitKeys());
  if (preferences) {
    preferences->addSeparator();
    submenu_ = preferences->addMenu(QObject::tr("MIDI &Input"));
    // The list as it is now, whether or not the sequencer announced the change.
    QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] {
      model_->Poll();
      RebuildSubmenu();
    });
    step_action_ = preferences->addAction(QObject::tr("  &Step Input"));
    step_action_->setCheckable(true);
    const QString tip = QString::fromStdString(FillOwnText(
        OwnText::kStepInputTip, {StepKeyName(StepKey::kBack), StepKeyName(StepKey::kForward),
                                 StepKeyName(StepKey::kRemove)}));
    step_action_->setToolTip(tip);
    step_action_->setStatusTip(tip);
    preferences->setToolTipsVisible(true);
    QObject::connect(step_action_, &QAction::toggled, step_action_, [this](bool on) {
      model_->SetStepInput(on);
      step_.SetOn(on);
    });
  }
  port_ = port;
  owner_ = owner;
  drain_context_ = std::make_unique<QObject>();
}

QtMidiInput::~QtMidiInput() {
  // A port handed in may be gone already; its owner stops sending before that.
  if (own_port_) own_port_->SetArrivalHandler(nullptr, nullptr);
  links_.SetMidiLitKeys(nullptr);
  delete port_watch_;
}

void QtMidiInput::Arrived(void* self) {
  auto* input = static_cast<QtMidiInput*>(self);
  // One drain queued at a time takes every note that came before it ran.
  if (input->drain_queued_.exchange(true, std::memory_order_acq_rel)) return;
  QMetaObject::invokeMethod(
      input->drain_context_.get(),
      [input] {
        input->drain_queued_.store(false, std::memory_order_release);
        input->Drain();
      },
      Qt::QueuedConnection);
}

void QtMidiInput::Start(const std::string& port_choice, bool step_input) {
  model_->LoadChoice(port_choice, step_input);
  step_.SetOn(step_input);
  if (step_action_) step_action_->setChecked(step_input);
  model_->Poll();
  port_->SetArrivalHandler(&QtMidiInput::Arrived, this);
  Drain();  // what came before the handler was set
  WatchPorts();
}

void QtMidiInput::WatchPorts() {
  // Without a sequencer no port can come: nothing to watch.
  if (port_watch_ || !port_->Available()) return;
  const int descriptor = port_->PortChangeDescriptor();
  if (descriptor < 0) {
    // No announcements: a keyboard plugged in while we were away is found on our return.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, owner_,
                     [this](Qt::ApplicationState state) {
                       if (state == Qt::ApplicationActive) model_->Poll();
                     });
    return;
  }
  // Asleep until the sequencer announces a port: the idle editor runs no timer for this.
  port_watch_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, owner_);
  QObject::connect(port_watch_, &QSocketNotifier::activated, owner_, [this] {
    port_->TakePortChanges();
    model_->Poll();
  });
}

void QtMidiInput::Drain() {
  step_.Follow();
  model_->Drain();
}

int32_t QtMidiInput::Cursor() const {
  return step_.Cursor();
}

void QtMidiInput::SetCursorStep(int32_t step) {
  step_.SetCursor(step);
}

void QtMidiInput::RebuildSubmenu() {
  submenu_->clear();
  for (const MidiMenuEntry& e : model_->MenuEntries()) {
    QAction* a = submenu_->addAction(QString::fromStdString(e.label));
    a->setCheckable(true);
    a->setChecked(e.checked);
    // The choice is made by name, not by row, so it does not depend on the port list staying in
    // the same order.
    const std::string label = e.label;
    QObject::connect(a, &QAction::triggered, submenu_, [this, label] { model_->Choose(label); });
  }
}

bool QtMidiInput::KeysAllowed() const {
  return links_.KeysAllowed();
}
bool QtMidiInput::Playing() const {
  return gate_.Playing();
}
bool QtMidiInput::MayEdit() const {
  return gate_.MayEditNow();
}
int QtMidiInput::CurrentTrack() const {
  return links_.CurrentTrack();
}

void QtMidiInput::MidiNoteOn(int key, int track, int pair, int volume) {
  engine_.PianoNoteOn(key, track, kPianoFreq, pair, volume);
}
void QtMidiInput::MidiNoteOff(int key, int track, int pair) {
  engine_.PianoNoteOff(key, track, pair);
}

void QtMidiInput::MidiLitKeysChanged() {
  links_.LitKeysChanged();
}

void QtMidiInput::ShowStatus(const std::string& text) {
  shell_.ShowInfo(text);
}

int QtMidiInput::DrawnLength() const {
  return song_.edit.drawn_length;
}

void QtMidiInput::PlaceStepNote(int32_t /*step*/, int key, int /*length*/, int volume) {
  // At the cursor with the drawn length, which is what the model asks for.
  step_.WriteNote(key, volume);
}

}  // namespace zym::app
