/*
 * Encoding gives an empty byte vector, and writing reports failure, storing a reason in `error`
 * when one is passed.
 */
#include "kit/metafile/emf_writer.h"

namespace kit {

std::vector<std::uint8_t> EncodeEnhancedMetafile(const DisplayList&) { return {}; }
bool WriteEnhancedMetafile(const std::string&, const DisplayList&, std::string* error) {
  if (error) *error = "not yet";
  return false;
}

}  // namespace kit
