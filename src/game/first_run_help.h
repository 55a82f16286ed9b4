#pragma once
// Whether the first run may explain itself with the how-to-play card: a person at a window is
// shown it, a bot or a script only when asked (so simulated runs and recordings stay as they
// were). The session offers it in the World's services; none offered: no card.

struct FirstRunHelp {
  bool offered = false;
};
