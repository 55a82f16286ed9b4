/*
 * Converts an unlock type to its text name and back; the parser compares with the writer's own
 * output, so both share one spelling.
 */
#include "catalogue/song.h"

const char* typeSongName(TypeSong type) {
  switch (type) {
    case TypeSong::Default:
      return "Default";
    case TypeSong::Ad:
      return "Ad";
    case TypeSong::Currency_Soft:
      return "Currency_Soft";
  }
  return "Default";
}

bool parseTypeSongName(const std::string& text, TypeSong& out) {
  for (TypeSong t : {TypeSong::Default, TypeSong::Ad, TypeSong::Currency_Soft}) {
    if (text == typeSongName(t)) {
      out = t;
      return true;
    }
  }
  return false;
}
