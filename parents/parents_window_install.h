// Puts the parents' window behind the program's door (parents_door.h); called once at start-up.
// No toolkit in this header: the program's start calls it.
#pragma once

namespace pibo::parents {

void InstallTheParentsWindow();

} // namespace pibo::parents
