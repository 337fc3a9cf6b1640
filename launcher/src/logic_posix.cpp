// The launcher's logic with the POSIX rules.
#include "launcher_impl.hpp"

namespace vql {
template struct Launcher<Os::posix>;
}  // namespace vql
