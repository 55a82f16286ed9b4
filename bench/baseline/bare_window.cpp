// The baseline the game's window is measured against: a bare SDL2 window with an OpenGL 3.3
// core context and an OpenAL Soft device playing silence, clearing and swapping a number of
// frames and nothing else. It prints its first frame's time from main and its peak resident
// memory, the two figures the game's own are compared with (`pulserun play --bench-frames`).
//
//   ./build/release/pulserun_bare_window [frames] [WxH]
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  int width = 540, height = 960;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "pulserun_bare_window: the size '%s' is not WxH\n", argv[2]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "pulserun_bare_window: %s\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "pulserun_bare_window: %s\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetSwapInterval(0);

  // The sound: a device, a context and one source looping a second of silence.
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* sound = device ? alcCreateContext(device, nullptr) : nullptr;
  ALuint buffer = 0, source = 0;
  if (sound) {
    alcMakeContextCurrent(sound);
    const std::vector<short> silence(44100 * 2, 0);
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, silence.data(),
                 static_cast<ALsizei>(silence.size() * sizeof(short)), 44100);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);
  }

  double firstFrame = 0.0;
  for (int i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    if (i == 0)
      firstFrame =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("bare window: %d frames at %dx%d, first frame %.2f ms from main, sound %s\n", frames,
              width, height, firstFrame, sound ? "on" : "off");
  std::printf("peak resident memory: %ld MB\n", usage.ru_maxrss / 1024);

  if (sound) {
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(sound);
  }
  if (device) alcCloseDevice(device);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
