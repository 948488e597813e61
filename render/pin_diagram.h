#pragma once
#include <cstdint>

struct Assets;
struct LeaveView;

// The ten pin spots seen from above, the head pin nearest the bowler: the leave's
// standing pins lit, the others dim (outlined when the delivery itself knocked them
// down), and a split ringed in red. (x, y) is the diagram's
// top-left corner and `spacing` the distance between neighbouring spots, in the units
// of whatever is drawing it (the title screen's, the HUD's).
void drawPinDiagram(const LeaveView& leave, float x, float y, float spacing);
// The width and height it takes: four spots across, four rows down.
inline float pinDiagramWidth(float spacing) { return 3.0f * spacing + spacing; }
