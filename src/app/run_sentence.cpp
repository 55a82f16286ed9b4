/*
 * Words a run's JSON summary as one sentence. Each field is read with a default, so a summary that
 * lacks one still gives a sentence.
 */
#include "app/run_sentence.h"

#include <cmath>
#include <cstdio>

namespace pulserun {
namespace {

std::string count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "1:51": minutes and seconds.
std::string playTime(double seconds) {
  // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and shows as
  // 1:00, not as 0:60.
  const long whole = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string runSentence(const nlohmann::ordered_json& summary, const DataSong& songs) {
  const long index = summary.value("song", -1L);
  // A missing song reads as -1; that, or an index past the list, gives "No song" rather than a
  // read outside the list.
  const std::string name = index >= 0 && index < static_cast<long>(songs.songs.size())
                               ? songs.songs[static_cast<std::size_t>(index)].s_Name
                               : "No song";
  const std::string result = summary.value("result", std::string());
  const long score = summary.value("score", 0L);
  const long deaths = summary.value("deaths", 0L);
  // Rounded before it is compared with 100, so 0.996 counts as the whole song and 0.994 reads as
  // 99%.
  const long share = std::lround(summary.value("fillPersent", 0.0) * 100);
  const std::string time = playTime(summary.value("seconds", 0.0));
  const std::string points = count(score, "point", "points");
  const std::string run =
      share >= 100 ? "the whole song run" : std::to_string(share) + "% of the song run";
  if (result == "win")
    return name + ": won with " + points + " and " +
           (deaths == 0 ? std::string("no deaths") : count(deaths, "death", "deaths")) + ", " +
           run + ", in " + time + " of play.";
  // Any result but "win" and "dead", an empty one included, falls through to the last sentence.
  if (result == "dead")
    return name + ": game over with " + points + ", " + run + ", in " + time + " of play.";
  // The completion share is only measured when the result panel opens.
  return name + ": still running with " + points + ", " +
         count(summary.value("arrivals", 0L), "beat", "beats") +
         " reached, when the simulation stopped at " + time + ".";
}

}  // namespace pulserun
