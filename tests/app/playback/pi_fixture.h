#pragma once
// Plug-ins with parameters, a level meter and editor windows that record how
// they were used, behind the stand-in engine of doc_fixture.h.

#include <map>
#include <memory>

#include "app/document/doc_data.h"
#include "app/playback/plugin_instance.h"
#include "app/playback/plugin_parameter.h"
#include "engine/catalogue.h"
#include "tests/app/playback/doc_fixture.h"

namespace playback_test {

// Parameter 3 is hidden, parameter 4 read-only.
class FlaggedFader : public CZEPTFader {
 public:
  FlaggedFader(const char* name, int maximum, CFaderOwner* owner, bool hidden, bool readOnly)
      : CZEPTFader(name, name, "", maximum, owner, false), hidden_(hidden), readOnly_(readOnly) {}
  bool IsHidden() const override { return hidden_; }
  bool IsReadOnly() const override { return readOnly_; }

 private:
  bool hidden_, readOnly_;
};

// Highest values of parameters 0 (bypass) to 5.
inline constexpr int kParamMaxima[] = {1, 10, 100, 5, 7, 3};

// Reports every change made with notification to the parameter callback,
// the way the engine's hosted plug-ins do.
class ParamPlugin : public CZEPTPlugInProcessor {
 public:
  ParamPlugin() : CZEPTPlugInProcessor(2, 2, 0) {
    AddFader(new FlaggedFader("Gain", kParamMaxima[1], this, false, false));
    AddFader(new FlaggedFader("Mix", kParamMaxima[2], this, false, false));
    AddFader(new FlaggedFader("Secret", kParamMaxima[3], this, true, false));
    AddFader(new FlaggedFader("Meter", kParamMaxima[4], this, false, true));
    AddFader(new FlaggedFader("Tone", kParamMaxima[5], this, false, false));
  }
  void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
  // The setting is every parameter's value, bypass first.
  int32_t GetSettingData(void* buffer) override {
    const int32_t count = ParameterCount();
    if (buffer)
      for (int32_t i = 0; i < count; ++i) static_cast<int32_t*>(buffer)[i] = Parameter(i)->GetValue();
    return count * 4;
  }
  int SetSettingData(const void* buffer, int32_t size) override {
    const int32_t count = ParameterCount();
    if (!buffer || size != count * 4) return 0;
    for (int32_t i = 0; i < count; ++i) Parameter(i)->SetValue(static_cast<const int32_t*>(buffer)[i], true);
    return 1;
  }
  int FaderChanged(CZEPTFader* fader, int value, bool notify) override {
    const int answer = CZEPTPlugInProcessor::FaderChanged(fader, value, notify);
    for (int32_t i = 0; i < ParameterCount(); ++i)
      if (notify && Parameter(i) == fader) InvokeParameterCallback(i, Owner());
    return answer;
  }
};

struct ParamDescriptor : FakeDescriptor {
  using FakeDescriptor::FakeDescriptor;
  bool HasEditor() const override { return true; }
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new ParamPlugin; }
};

struct EditorDescriptor : FakeDescriptor {
  using FakeDescriptor::FakeDescriptor;
  bool HasEditor() const override { return true; }
};

inline constexpr SvPiID kParamID{400, 0, 2, 2};
inline constexpr SvPiID kScopeID{310, 0, 2, 2};  // no parameters, an editor
inline constexpr SvPiID kPlainID{301, 0, 2, 2};  // no parameters, no editor

// The stand-in catalogue plus the plug-ins above; with the meter, the
// level meter plug-in too.
inline void useCatalogue(bool withMeter) {
  static ParamDescriptor params("Senvola:Test:Params", 400, 0, 2, 2);
  static EditorDescriptor scope("Senvola:Tools:Scope", 310, 0, 2, 2);
  static EditorDescriptor meter("Senvola:Meters:Pegmora", 255, 0, 2, 2);
  SetCatalogueBuilder([withMeter] {
    auto list = fakeCatalogue();
    list.push_back(&params);
    list.push_back(&scope);
    if (withMeter) list.push_back(&meter);
    return list;
  });
  KestinRescanPlugins();
}

// Editor windows by instance, and what was asked of them.
struct Editors {
  struct Window {
    sv::Rect frame;
    int titleResets = 0;
  };
  std::map<const SvPluginInstance*, Window> open;
  int opened = 0;
  int titleResets = 0;
};

class RecordingEditor : public SvPluginEditor {
 public:
  RecordingEditor(SvPluginInstance& pi, sv::Point at, Editors& editors) : pi_(pi), editors_(editors) {
    editors_.open[&pi_] = {{at, {200, 100}}, 0};
    ++editors_.opened;
  }
  void doSelectWindow() override {}
  sv::Rect getWindFrame() const override { return editors_.open.at(&pi_).frame; }
  void close() override { pi_.editorWillClose(); }
  void doCloseEditor() override { editors_.open.erase(&pi_); }
  void resetPluginWindowTitle() override { ++editors_.titleResets; }

 private:
  SvPluginInstance& pi_;
  Editors& editors_;
};

// The document around a document data, recorded.
struct RecordingDocument : SvDocumentHost {
  int dirtyMarks = 0;
  int playlistRefreshes = 0;
  void setDocumentDirty(bool dirty) override { dirtyMarks += dirty ? 1 : 0; }
  void refreshPlaylistIfPlaying() override { ++playlistRefreshes; }
};

class PiTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    useCatalogue(true);
    SvPi_SetEditorFactory([this](SvPluginInstance& pi, sv::Point at) -> std::unique_ptr<SvPluginEditor> {
      return std::make_unique<RecordingEditor>(pi, at, editors_);
    });
  }
  void TearDown() override {
    SvPi_SetEditorFactory(nullptr);
    SetCatalogueBuilder([] { return fakeCatalogue(); });
    KestinRescanPlugins();
    DocTest::TearDown();
  }
  static SKestinParameter* parameter(const SvPluginInstance& pi, int32_t index) {
    return KestinGetPluginParameter(pi.kestinPlugin(), index);
  }
  static uint32_t value(const SvPluginInstance& pi, int32_t index) {
    return KestinGetParameterValue(parameter(pi, index));
  }
  Editors editors_;
};

}  // namespace playback_test
