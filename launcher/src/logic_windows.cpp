// The launcher's logic with the Windows rules.
#include "launcher_impl.hpp"

namespace vql {
template struct Launcher<Os::windows>;
}  // namespace vql
