#pragma once
// What the start-up probes (first_paint_probe, empty_window_probe) do at the
// end of their window's first painting: write the process's peak memory in
// kilobytes and a line end to the descriptor named by LEDGER_PROBE_FD, then
// end the process at once, so that nothing after the painting is timed.

namespace bench {

[[noreturn]] void reportFirstPaint();

}  // namespace bench
