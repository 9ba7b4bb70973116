// Image-side platform state (the auto-centre flag and the like).
#pragma once

namespace plat {
// Back to a freshly started platform; InstallBackends calls it.
void ResetImageState();
}  // namespace plat
