// Which way the window presents (--present): through SDL's renderer on a GPU, or with
// the runtime's own scaler where the renderer would only draw on the processor anyway.
// The guess made before any window exists costs no OpenGL start.
#pragma once

enum class PresentPath { kAuto, kSoftware, kGpu };

// True when the renderer would draw on the processor for certain, known without making
// one: SDL's software renderer asked for (SDL_RENDER_DRIVER), OpenGL told to run in
// software (LIBGL_ALWAYS_SOFTWARE), or no GPU device in /dev to run it on.
bool rendererSurelyOnProcessor();
