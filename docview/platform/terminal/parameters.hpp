// A parameterised control of a terminal description with its numbers put
// in, by the description's little stack language (%p1%d, %i, %{n}, %?..%t..%e..%;,
// and so on; terminfo(5)).
#pragma once

#include <string>
#include <string_view>

namespace terminal::terminfo {

std::string withParameters(std::string_view format, int first, int second);

} // namespace terminal::terminfo
