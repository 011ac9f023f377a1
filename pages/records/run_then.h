// A body followed by a final step that runs however the body ends, as a
// finally clause does: a failure of the body passes on once the final step
// has run, and a failure of the final step passes on in its place.
#pragma once

namespace pages {

template <class Body, class Final>
void run_then(Body&& body, Final&& final_step) {
  try {
    body();
  } catch (...) {
    final_step();
    throw;
  }
  final_step();
}

}  // namespace pages
