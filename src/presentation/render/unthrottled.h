#pragma once
// Set once by the session, before the first frame, for scripted runs that ask to run as fast as they
// can: every pacing wait is skipped. Main thread only.
namespace vardoke::presentation {

extern bool unthrottled;

}  // namespace vardoke::presentation
