// Airfields and ILS beacons: the airfield list of the war zone and the
// beacons its ground-object map holds at the runway ends.
#pragma once

// Rebuilds the airfield and beacon table of the current war zone (after each
// war-zone selection).
void ils_build_beacon_table();
