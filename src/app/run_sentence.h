#pragma once
// The simulator's summary as a player reads it (`pulserun sim --summary text`, the end of
// ./scripts/play without a display): "Morning Lanes: won with 210 points and no deaths, the
// whole song run, in 1:51 of play." The JSON line stays the form for tools.

#include <nlohmann/json.hpp>
#include <string>

#include "catalogue/song.h"

namespace pulserun {

// From the summary's song, result, score, fillPersent, deaths, arrivals and seconds, naming the
// song as the song list does.
std::string runSentence(const nlohmann::ordered_json& summary, const DataSong& songs);

}  // namespace pulserun
