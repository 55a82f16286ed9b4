#pragma once
// The analytics facade: the screens call it at notable moments, and the song builders assemble
// events with named parameters. It sends nothing anywhere; when a sink is set (the simulator's
// event stream, an analytics log file), each assembled event is handed to it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "catalogue/song.h"
#include "services/analytics_event.h"
#include "services/param_event.h"

class SendEventFirebase {
 public:
  SendEventFirebase() = delete;

  using Sink = std::function<void(const AnalyticsEvent&)>;
  // An empty sink (the default) drops every event once assembled.
  static void setSink(Sink sink);

  // The single-value event, e.g. ("button_click", "btnReplay", "success").
  static void sendEvent1Param(const std::string& name_event, const std::string& value,
                              const ParamValue& success);
  // Assembles name to value in list order. A name given twice is a caller's mistake: the first
  // value stays and the debug log says so.
  static void sendEventManyParams(const std::string& nameVent,
                                  const std::vector<ParamEvent>& arrParam);

  // "song_start" with name, level and unlock.
  static void song_start(const std::string& namesong, int idsong, TypeSong typeSong);
  // "song_end" with the same three.
  static void song_end(const std::string& namesong, int idsong, TypeSong typeSong);
  // Also "song_end": the same three, then progress, score, currency, challenge and obstacle.
  static void song_fail(const std::string& namesong, int idsong, TypeSong typeSong, int score,
                        int curency);
};
