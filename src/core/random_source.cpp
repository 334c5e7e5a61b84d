/*
 * Creates the shared generator on first use and keeps it for the rest of the run.
 */
#include "core/random_source.h"

namespace zym {

RandomSource& ProcessRandom() {
  static RandomSource source;
  return source;
}

}  // namespace zym
