#pragma once

#include "cli/sample/embedded_dir.h"

namespace scriblon::cli {

// The sample project that `init` writes, built into the program from the
// files next to this header.
const EmbeddedDir& init_sample();

}  // namespace scriblon::cli
