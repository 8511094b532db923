#pragma once

namespace plat {

// Lets the message loop run once, so the window repaints and clicks are handled mid-computation.
// Callers keep their window safe while it runs (inputs read up front, run controls disabled).
void DoEvents();

} // namespace plat
