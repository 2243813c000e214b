// Cautions and warnings: the rules of the cockpit view's lamps and horn,
// run while the instruments are drawn (they draw their lamps through
// cockpit_lamp_set).
#pragma once

// The angle-of-attack indexer (lamps 11-13 and its messages).
void caution_aoa_indexer();
// The low-altitude lamp and its voice warning.
void caution_low_altitude();
// The stall horn.
void caution_stall_horn();
