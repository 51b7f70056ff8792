// Placeholder translation unit so that the library always has a source.
namespace kit {
const char* KitName() { return "vask-kit"; }
}  // namespace kit
