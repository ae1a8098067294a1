#include "core/work_state.h"

namespace cuewright {

using namespace std::string_literals;

void reset_work_state(WorkState& state) {
    state.At_End = false;
    state.Is_Time = false;
    state.Cur_Line.clear();
    state.Aux_Line.clear();
    state.Sub_Text.clear();
    // The offset is set before the scale, as a reset always did. Assigned as
    // strings: g++ 12 wrongly warns of an overlap when assigning the literals
    // (GCC bug 105329).
    state.Offset_Text = "0"s;
    state.Scale_Text = "1"s;
}

}  // namespace cuewright
