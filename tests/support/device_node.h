// Tests only: a stand-in for /dev/null or /dev/full that a test may link an
// output to.  Run as root, a fault that replaced a link's target instead of
// writing through it would replace the machine's own device; the stand-in
// is a node of the same device made in the scratch directory, so that such
// a fault breaks the test and nothing else.
#pragma once

#include <string>

namespace grelha {

enum class Device { kNull, kFull };

// The path of a device node that behaves as `device` (writes vanish, or
// fail with "No space left on device") and that the test may lose: as
// root, a node made in the current directory; otherwise the system's own
// device, which a user without root cannot replace.  Empty when there is
// none (as root where the scratch directory's file system holds no
// device nodes): the caller skips its test.
std::string device_node(Device device);
// The same device made under `name` in the current directory, so that a
// test can put a device itself (not a link) under an output's name; only
// root can make one, so empty otherwise.
std::string device_node(Device device, const std::string& name);

}  // namespace grelha
