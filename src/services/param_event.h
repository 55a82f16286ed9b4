#pragma once
// One named parameter of an analytics event: a plain record, built from both fields at once,
//   ParamEvent{"level", idsong}
// Its value is a text, a 32-bit integer or a song's unlock type.

#include <cstdint>
#include <string>
#include <variant>

#include "catalogue/song.h"

using ParamValue = std::variant<std::string, std::int32_t, TypeSong>;

struct ParamEvent {
  std::string paramName;
  ParamValue paramValue;
};
