#pragma once
// The settings product's backdrop, the Waterfront showroom, built in code and
// registered as the map the product names: a hall of stone with the floor
// marks, the speaker posts, the colour board and light panels, a glossy
// floor, a lattice, a turning sculpture and a cable screen; outside, a wooden
// boardwalk by the water with a pavilion, a promenade of street lights, the
// sun and clouds. Every place the setting showcase moves the view to has its
// camera and the thing to watch its tag.
//
// Engine units and axes (X forward, Y right, Z up): the floors' tops are at
// Z 0; the hall runs from X 0 to 2400 and Y -1200 to 1200, its door in the
// -X wall; the boardwalk lies outside it, towards -X.

#include "CoreMinimal.h"

class UNorvaLabSettingsVoiceLine;
class UWorld;

namespace NorvaLabSettings
{
/** The surfaces' material: each surface is a dynamic instance of it with its own "Colour". */
extern const TCHAR* const ShowroomSurfacePath;

/** Where the player starts (just inside the hall's door, facing +X) and where the two marks the tour walks to lie. */
inline const FVector ShowroomStartLocation(200.0, 0.0, 100.0);
inline const FVector ShowroomPostsMark(1000.0, 0.0, 0.0);
inline const FVector ShowroomBoardMark(900.0, 550.0, 0.0);

/** Spawns the showroom's actors into a world (what the map does when it loads). */
void BuildShowroom(UWorld& World);
/** The reading the speaker posts play: a voice with timed lines; made on first use and kept. */
UNorvaLabSettingsVoiceLine* GetShowroomReading();
} // namespace NorvaLabSettings
