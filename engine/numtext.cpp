#include "numtext.h"

namespace ampelora {

// placeholders, being written
ReadResult readNumber(std::string_view, char) noexcept { return {}; }
std::string formatNumber(double, char) { return {}; }

}  // namespace ampelora
