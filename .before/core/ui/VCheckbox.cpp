/*
 * Maps any nonzero state to 1, giving check boxes only two states.
 */
#include "ui/VCheckbox.h"

int VCheckbox::SetState(int state) { return V3State::SetState(state != 0 ? 1 : 0); }
