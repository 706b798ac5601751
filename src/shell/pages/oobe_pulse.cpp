/*
 * Moves a counter one step: 150 goes to 151, then back to 150 with falling set, until 10 clears
 * it.
 */
#include "shell/pages/oobe_pulse.h"

namespace pv {

void StepOobePulse(int& pulse, int& falling) {
    if (pulse > kOobePulseTop || falling) {
        --pulse;
        falling = pulse > kOobePulseBottom ? 1 : 0;
    } else {
        ++pulse;
    }
}

}  // namespace pv
