#pragma once
#include <string_view>

namespace vql {

// The whole study page, exactly as the browser reads it (UTF-8, LF line ends).
std::string_view page_bytes() noexcept;

}  // namespace vql
