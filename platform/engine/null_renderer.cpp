// The null renderer: draws nothing, records every pass and every draw with the values its
// material would read, so tests can check what a frame would show without a display.
#include "engine/renderer.h"

namespace engine {
namespace detail {
namespace {

// Stands in for a real renderer by copying what it is handed into a record. BeginFrame empties the
// last frame, each DrawPass adds one pass to it, and the counters run on across frames. This
// pointer makes the newest renderer's record reachable from GetNullRecord.
NullRecord* g_record = nullptr;

class NullRenderer final : public Renderer {
 public:
  NullRenderer() { g_record = &record_; }
  ~NullRenderer() override {
    // If a second renderer was made before this one went, the pointer is already the second's and
    // must stay.
    if (g_record == &record_) g_record = nullptr;
  }

  void BeginFrame() override {
    ++record_.frames;
    record_.last_frame.clear();
  }

  void DrawPass(const CameraPass& pass, const std::vector<LightItem>& lights,
                const std::vector<DrawItem>& items) override {
    RecordedPass p;
    p.camera = pass.camera;
    p.view_x = pass.view_x;
    p.view_y = pass.view_y;
    p.view_width = pass.view_width;
    p.view_height = pass.view_height;
    p.lights = static_cast<int>(lights.size());
    for (const DrawItem& item : items) {
      RecordedDraw d;
      d.entity = item.entity;
      d.surface = item.surface;
      d.order = item.order;
      d.alpha_blended = item.alpha_blended;
      d.blend = item.brush.blend;
      d.fx = item.brush.fx;
      d.red = item.brush.colour.r;
      d.green = item.brush.colour.g;
      d.blue = item.brush.colour.b;
      d.alpha = item.brush.alpha;
      for (size_t i = 0; i < item.brush.layers.size(); ++i) d.textures[i] = item.brush.layers[i].texture;
      if (item.shader != nullptr) {
        d.shader = item.data->shader;
        for (const FloatValue& f : item.shader->floats) {
          // A value of several components becomes several entries under one name, so a count of 3
          // gives three.
          for (int i = 0; i < f.count; ++i) d.floats.emplace_back(f.name, f.values[static_cast<size_t>(i)]);
        }
        for (const auto& [name, variable] : item.shader->float_bindings) {
          // Bindings are read through their pointers now, so the record holds the variable's value
          // at the time of the draw.
          if (variable != nullptr) d.floats.emplace_back(name, *variable);
        }
        for (const auto& [name, value] : item.shader->ints) d.ints.emplace_back(name, value);
        for (const auto& [name, variable] : item.shader->int_bindings) {
          if (variable != nullptr) d.ints.emplace_back(name, *variable);
        }
      }
      p.draws.push_back(std::move(d));
    }
    record_.last_frame.push_back(std::move(p));
  }

  void BuildProgram(Program& program) override {
    // Nothing is compiled; the program simply counts as built, whatever its source.
    program.built = true;
    program.ok = true;
    ++record_.programs_built;
  }

  void CopyBackBuffer(TextureData&, int) override { ++record_.back_buffer_copies; }

 private:
  NullRecord record_;
};

}  // namespace

std::unique_ptr<Renderer> MakeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace detail

// Null while no null renderer exists. The record belongs to the renderer, so the pointer must not
// outlive it.
const NullRecord* GetNullRecord() { return detail::g_record; }

}  // namespace engine
