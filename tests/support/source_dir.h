// Where the tests find the files of the source tree (examples/, ...).
#pragma once

#include <string>

namespace nevra {

// The source tree's root, fixed when the tests are built.
inline std::string source_dir() { return NEVRA_SOURCE_DIR; }

// A file under examples/.
inline std::string example_path(const std::string& name) {
  return source_dir() + "/examples/" + name;
}

}  // namespace nevra
