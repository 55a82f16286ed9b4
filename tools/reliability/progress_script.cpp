/*
 * Turns a seed and a step number into one progress write, makes that write, and words it for
 * messages. progressWriteAt keeps no state: it hashes the two numbers and takes song, kind and
 * value from the result, so any step can be computed without the ones before it.
 * applyProgressWrite passes the write to the matching PlayerPrefsController setter, and describe
 * names it. All three switch on the same Kind, so a new kind needs a case in each.
 */
#include "reliability/progress_script.h"

#include "catalogue/player_prefs_controller.h"

namespace reliability {

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated outputs. The unsigned arithmetic
// wraps by design, and changing a constant changes the sequence of every seed.
std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The shipped songs' indices and a few imported songs' keys.
constexpr int kShippedSongs = 12;
constexpr int kImportedSongs = 3;
constexpr int kFirstImportedKey = 1000;

}  // namespace

ProgressWrite progressWriteAt(std::uint64_t seed, std::uint64_t step) {
  const std::uint64_t h = splitmix64(seed * 0x100000001B3ull ^ splitmix64(step));
  ProgressWrite w;
  // Of 15 picks, 0 to 11 are shipped songs and 12 to 14 imported ones: 13 becomes 1000 + 13 - 12 =
  // 1001.
  const int pick = static_cast<int>(h % (kShippedSongs + kImportedSongs));
  w.song = pick < kShippedSongs ? pick : kFirstImportedKey + pick - kShippedSongs;
  const std::uint64_t rest = h >> 8;
  // Best scores most of all, as a player's runs write them; ranks only ever rise, so most rank
  // steps end up writing nothing once a song has its three stars.
  switch (rest % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
      w.kind = ProgressWrite::Kind::BestScore;
      w.value = static_cast<int>((rest >> 8) % 200000);
      break;
    case 4:
    case 5:
      w.kind = ProgressWrite::Kind::Rank;
      w.value = static_cast<int>((rest >> 8) % 4);
      break;
    case 6:
      w.kind = ProgressWrite::Kind::Like;
      // The second shift matters: this case needs rest % 10 to be 6, so rest is even and rest % 2
      // would be 0 each time. Shifted bits give both likes and unlikes.
      w.value = static_cast<int>((rest >> 8) % 2);
      break;
    case 7:
    case 8:
      w.kind = ProgressWrite::Kind::UnlockType;
      w.value = static_cast<int>((rest >> 8) % 3);
      break;
    default:
      w.kind = ProgressWrite::Kind::MusicPlay;
      // The song is itself the value here, so describe prints the same number twice.
      w.value = w.song;
      break;
  }
  return w;
}

void applyProgressWrite(const ProgressWrite& w) {
  switch (w.kind) {
    case ProgressWrite::Kind::BestScore:
      PlayerPrefsController::setHigScoreMusic(w.song, w.value);
      break;
    case ProgressWrite::Kind::Rank:
      PlayerPrefsController::setRankMusic(w.song, w.value);
      break;
    case ProgressWrite::Kind::Like:
      PlayerPrefsController::setLikeMusic(w.song, w.value);
      break;
    case ProgressWrite::Kind::UnlockType:
      PlayerPrefsController::setTypeMusic(w.song, static_cast<TypeSong>(w.value));
      // The cast relies on progressWriteAt keeping this value between 0 and 2.
      break;
    case ProgressWrite::Kind::MusicPlay:
      PlayerPrefsController::setMusicPlay(w.value);
      break;
  }
}

std::string describe(const ProgressWrite& w) {
  const char* what = "";
  switch (w.kind) {
    case ProgressWrite::Kind::BestScore:
      what = "best score";
      break;
    case ProgressWrite::Kind::Rank:
      what = "rank";
      break;
    case ProgressWrite::Kind::Like:
      what = "like";
      break;
    case ProgressWrite::Kind::UnlockType:
      what = "unlock type";
      break;
    case ProgressWrite::Kind::MusicPlay:
      what = "song to play";
      break;
  }
  return std::string(what) + " " + std::to_string(w.song) + " = " + std::to_string(w.value);
}

}  // namespace reliability
