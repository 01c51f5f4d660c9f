#pragma once
// Mesa's llvmpipe keeps a few small allocations per GL context, made by its shader compiler when the context
// comes up and when a draw or a mipmap build first needs a shader variant, until the process ends. Leak
// checks are about our own code, so the driver's allocations inside the calls that make them are not counted.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
using GlDriverAllocations = __lsan::ScopedDisabler;
#else
struct GlDriverAllocations {};
#endif

} // namespace engine
