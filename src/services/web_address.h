#pragma once
// The one check every web address passes before the platform's URL opener sees it: an http or
// https address with a host, in printable ASCII without spaces. Anything else (file:,
// javascript:, an address with control characters or a user name before the host) is refused.

#include <string>
#include <string_view>

#include "engine/platform_services.h"

// Empty when `url` may be opened; otherwise what is wrong with it, in a few words.
std::string webAddressProblem(std::string_view url);

// Hands `url` to platform.openUrl only when webAddressProblem finds nothing; false when refused
// here or by the platform.
bool openWebAddress(engine::PlatformServices& platform, const std::string& url);
