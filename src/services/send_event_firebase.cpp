/*
 * Builds each analytics event as a local value and hands it straight to one sink shared by the
 * whole process. The song calls start from the same three parameters and go through
 * sendEventManyParams, which drops repeated names; the single-value call fills value and result
 * instead of the parameter list and reaches the sink directly. No event is stored, so a sink set
 * later never receives earlier ones.
 */
#include "services/send_event_firebase.h"

#include <algorithm>
#include <utility>

#include "engine/world.h"

namespace {

// The static is built on first use, so setSink works even during another file's static
// initialisation. Returning a reference lets setSink replace the stored function.
SendEventFirebase::Sink& sink() {
  static SendEventFirebase::Sink s;
  return s;
}

std::vector<ParamEvent> songParams(const std::string& namesong, int idsong, TypeSong typeSong) {
  std::vector<ParamEvent> params;
  params.push_back(ParamEvent{"name", namesong});
  params.push_back(ParamEvent{"level", static_cast<std::int32_t>(idsong)});
  params.push_back(ParamEvent{"unlock", typeSong});
  return params;
}

}  // namespace

void SendEventFirebase::setSink(Sink s) {
  sink() = std::move(s);
}

void SendEventFirebase::sendEvent1Param(const std::string& name_event, const std::string& value,
                                        const ParamValue& success) {
  // Calling an empty std::function throws, so the test must come before the call.
  if (!sink()) return;
  AnalyticsEvent event;
  event.name = name_event;
  event.value = value;
  event.result = success;
  sink()(event);
}

void SendEventFirebase::sendEventManyParams(const std::string& nameVent,
                                            const std::vector<ParamEvent>& arrParam) {
  AnalyticsEvent event;
  event.name = nameVent;
  event.params.reserve(std::max<std::size_t>(3, arrParam.size()));
  for (const ParamEvent& p : arrParam) {
    // Searches the parameters already kept: for level=3 then level=5, the second finds "level"
    // taken and 3 stays.
    const bool taken = std::any_of(event.params.begin(), event.params.end(),
                                   [&](const ParamEvent& q) { return q.paramName == p.paramName; });
    if (taken) {
      if (engine::World* world = engine::World::current())
        world->log().write("SendEventFirebase: event \"" + nameVent + "\" names the parameter \"" +
                           p.paramName + "\" twice; the first value is kept");
      continue;
    }
    event.params.push_back(p);
  }
  // The sink is tested only after assembly, so a repeated name reaches the debug log even when no
  // sink is set.
  if (sink()) sink()(event);
}

void SendEventFirebase::song_start(const std::string& namesong, int idsong, TypeSong typeSong) {
  sendEventManyParams("song_start", songParams(namesong, idsong, typeSong));
}

void SendEventFirebase::song_end(const std::string& namesong, int idsong, TypeSong typeSong) {
  sendEventManyParams("song_end", songParams(namesong, idsong, typeSong));
}

void SendEventFirebase::song_fail(const std::string& namesong, int idsong, TypeSong typeSong,
                                  int score, int curency) {
  std::vector<ParamEvent> params = songParams(namesong, idsong, typeSong);
  params.push_back(ParamEvent{"progress", std::string("%")});
  params.push_back(ParamEvent{"score", static_cast<std::int32_t>(score)});
  params.push_back(ParamEvent{"currency", static_cast<std::int32_t>(curency)});
  params.push_back(ParamEvent{"challenge", std::string("null")});
  params.push_back(ParamEvent{"obstacle", std::string("platfrom_name")});
  sendEventManyParams("song_end", params);
}
