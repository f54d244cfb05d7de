#pragma once
// Set once by the session, before the first frame, for scripted runs that ask to run as fast as they
// can: every pacing wait is skipped. Main thread only. The one flag of the process, shared with the
// audio system's music fade.
#include "core/unthrottled.h"

namespace vardoke::presentation {

using core::unthrottled;

}  // namespace vardoke::presentation
