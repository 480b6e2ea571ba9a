// A hidden SDL window with a compatibility GL context as a graphics target, for pixel tests.
// Ready() is false without a display; such tests skip.
#pragma once

#include <GL/glew.h>
#include <SDL.h>

#include "runtime/graphics/target.h"

namespace rt::testing {

// Opens SDL video, a hidden window, a GL context and GLEW in that order, and serves them as a
// graphics target. Each failure ends the constructor with context_ null, which is what Ready()
// reports, so a test asks that before it draws.
class GLTestWindow final : public GraphicsTarget {
 public:
  GLTestWindow(int width, int height) : width_(width), height_(height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return;
    glewExperimental = GL_TRUE;
    // GLEW needs a current context, which SDL_GL_CreateContext has just provided. Dropping the
    // context on failure makes Ready() false.
    if (glewInit() != GLEW_OK) {
      SDL_GL_DeleteContext(context_);
      context_ = nullptr;
    }
  }
  ~GLTestWindow() override {
    // The target is released while its window and context still exist, since MakeCurrent() uses
    // both.
    ReleaseGraphics(this);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  GLTestWindow(const GLTestWindow&) = delete;
  GLTestWindow& operator=(const GLTestWindow&) = delete;

  bool Ready() const { return context_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  SDL_GLContext Context() const { return context_; }
  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void Present(int) override { SDL_GL_SwapWindow(window_); }
  int TargetWidth() const override { return width_; }
  int TargetHeight() const override { return height_; }

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace rt::testing
