// The fuse steps of the irrigation project: the standard step (`sigortasec`) and the motor
// protection step (`motorsigortasec`). Both give 0 past the end of their table.
#pragma once

namespace dvp {

// ≤ 6 → 6, 7–10 → 10, 11–16 → 16, ... 501–630 → 630; above 630 → 0.
int sigortasec(int amperes);
// ≤ 2 → 2, 3–4 → 4, 5–6 → 6, 7–10 → 10, ... 251–300 → 300; above 300 → 0.
int motorsigortasec(int amperes);

} // namespace dvp
