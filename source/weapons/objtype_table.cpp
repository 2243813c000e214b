// The object-type table, one row per object type in the program's order.
//
// Columns: key, strength, armour, long name, short name, military, category,
// priority, radar range, threat class.
//
// Rows without a comment are set in full. For the other rows only the key
// and the long name are set (and, for the player's aircraft type, the names
// "Z44" / "Z44"); every other column of a row marked "chosen" is a value
// chosen in line with the full rows: the comment says what it follows. The choices keep the table's column counts: category
// 0/2/3/4/5/6 in 159/26/65/196/4/7 rows, priority 10000/30000/50000/65535 in
// 386/63/4/4 rows and 105 military rows. Rows of a run with one long name
// (100 after 99, 688-695 after 687) are alike; aircraft (category 2) are the
// 26 flying types, their part shapes category 0 like 687 and 1209; vehicles
// and ships (category 3) are the driving, sailing and artillery types; short
// names are under 16 characters.
#include "source/weapons/objtypes.h"

const object_type_row object_type_table[OBJECT_TYPE_COUNT] = {
    {   0, 255, 255, "!! Null Object !!", "!!NULL!!", 0, 0, 10000,        0,  0},
    {   7, 255, 255, "Tracer round", "Tracer", 0, 0, 10000,        0,  0},
    {   9, 255, 255, "AIM 9L Sidewinder", "AIM 9L", 0, 5, 50000,        0,  0},
    {  24, 255, 255, "Hellfire Missile", "Hellfire", 1, 6, 10000,        0,  0},
    { 530, 255, 255, "SA8 SAM Missile", "SA8 SAM", 1, 6, 10000,        0,  2},
    { 138, 255, 255, "Hydra Missile", "Hydra", 1, 6, 10000,        0,  0},
    { 133, 255, 255, "Stinger Missile", "Stinger", 1, 5, 10000,        0,  0},
    { 345, 255, 255, "AAA Tracer round", "AAA Tracer", 0, 0, 10000,        0,  0},
    { 478, 255, 255, "Chaff round", "Chaff", 0, 0, 10000,        0,  0},
    { 477, 255, 255, "Flare round", "Flare", 0, 0, 10000,        0,  0},
    {  13,  30,   0, "Trees (A)", "Trees", 0, 0, 10000,        0,  0},
    { 144,  30,   0, "Trees (B)", "Trees", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    {  19,  30,   0, "Trees (C)", "Trees", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    { 141,  30,   0, "Trees (D)", "Trees", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    {  25,  30,   0, "Vegetation", "Vegetation", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    {  28,  30,   0, "Scrubb", "Scrubb", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    { 102,  30,   0, "Scrubb", "Scrubb", 0, 0, 10000,        0,  0}, // chosen: as Trees (A)
    {  11, 255, 255, "Crater", "Crater", 0, 0, 10000,        0,  0},
    { 257, 255, 255, "Crater (mobile size 2)", "Crater", 0, 0, 10000,        0,  0}, // chosen: as Crater
    {  62, 255, 255, "Crater (mobile cannon)", "Crater", 0, 0, 10000,        0,  0}, // chosen: as Crater
    {  41, 255, 255, "Crater (static size 1)", "Crater", 0, 0, 10000,        0,  0}, // chosen: as Crater
    { 195, 255, 255, "Crater (mobile size 2)", "Crater", 0, 0, 10000,        0,  0}, // chosen: as Crater
    { 197, 255, 255, "Crater (mobile size 3)", "Crater", 0, 0, 10000,        0,  0}, // chosen: as Crater
    { 384, 255, 255, "Splash", "Splash", 0, 0, 10000,        0,  0},
    { 385, 255, 255, "Heave", "Heave", 0, 0, 10000,        0,  0}, // chosen: as Splash
    {  84,  10,   1, "SA8 Romb 'Gecko'", "SA8(SAM)", 1, 3, 65535,  3072000,  2},
    {  87,  10,   1, "SA13 Strela 10 'Gopher'", "SA13(SAM)", 1, 3, 65535,  8400000,  2},
    {  99,  10,   1, "ZSU23 Shilka (AAA)", "ZSU23(AAA)", 1, 3, 50000,  2184000,  2},
    { 100,  10,   1, "ZSU23 Shilka (AAA)", "ZSU23(AAA)", 1, 3, 50000,  2184000,  2}, // chosen: as 99
    {  31,  20,   0, "Military Water Tower", "WaterTower", 1, 4, 10000,        0, 13},
    {   4, 500,   2, "Cooling Tower", "CoolTower", 0, 4, 10000,        0, 15},
    {   1, 300,   3, "Bulk Fuel Store", "FuelStore", 0, 4, 10000,        0, 13},
    {  38, 100,   1, "Barracks", "Barracks", 0, 4, 10000,        0, 13}, // chosen: building
    {  52, 100,   1, "Railway Station", "RailStn", 0, 4, 10000,        0, 13}, // chosen: building
    {  60, 255, 255, "Village Street", "Street", 0, 0, 10000,        0,  0}, // chosen: as a road
    {  57, 300,   3, "Spherical POL Tank", "POL Tank", 0, 4, 10000,        0, 13}, // chosen: store, as the bulk fuel store
    {  43, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13},
    {  46, 120,   0, "Early Warning Radar", "EWR", 0, 4, 30000, 13516800,  7},
    {  49, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13}, // chosen: as 43
    {  54,  10,   2, "BMP2 (APC)", "BMP2(APC)", 1, 3, 30000,  1892352,  2},
    {  68,  10,   3, "Challenger (MBT)", "Challnger", 1, 3, 30000,        0,  5},
    {  71,  10,   0, "MAZ543 (SCUD)", "MAZ(SCUD)", 1, 3, 30000,        0,  6},
    {  74,  10,   1, "MLRS", "MLRS", 1, 3, 30000,        0,  6},
    {  77,  10,   0, "Giraffe Mobile Radar", "Giraffe", 1, 3, 30000,  2703360,  7},
    {  80,  10,   1, "Patriot Launcher", "Patriot", 1, 3, 10000, 18923520,  2},
    {  90,  10,   2, "T62 (MBT)", "T62(MBT)", 1, 3, 30000,        0,  5},
    {  93,  10,   2, "T80 (MBT)", "T80(MBT)", 1, 3, 30000,        0,  5}, // chosen: tank, as T62
    {  96,  10,   2, "Warrior (APC)", "Warrior", 1, 3, 30000,        0,  2}, // chosen: APC, as BMP2 without radar
    { 105, 100,   1, "Communications Centre", "CommsCtr", 0, 4, 10000,        0, 13}, // chosen: building
    { 108, 300,   3, "Cylindrical Storage Tanks", "StoreTanks", 0, 4, 10000,        0, 13}, // chosen: store, as the bulk fuel store
    { 111, 120,   0, "Early Warning Radar", "EWR", 0, 4, 30000, 13516800,  7}, // chosen: as 46
    { 114, 300,   3, "Oil Storage Tanks", "OilTanks", 0, 4, 10000,        0, 13}, // chosen: store, as the bulk fuel store
    { 115, 100,   1, "Hotel", "Hotel", 0, 4, 10000,        0, 13}, // chosen: building
    { 116,  50,   0, "Petrol Station", "PetrolStn", 0, 4, 10000,        0, 13}, // chosen: building
    { 119, 120,   0, "Industrial Stacks", "Stacks", 0, 4, 10000,        0, 15},
    { 123,  50,   0, "TV Mast", "TV Mast", 0, 4, 10000,        0, 15}, // chosen: mast, as the radar tower
    { 125, 255, 255, "Road (EW)", "Road", 0, 0, 10000,        0,  0}, // chosen: as Road (NS)
    { 127, 255, 255, "Road (NS)", "Road", 0, 0, 10000,        0,  0},
    { 201,  10,   1, "BRDM2 (APC)", "BRDM2(APC)", 1, 3, 30000,        0,  2},
    { 256,  10,   1, "BRDM2 with SAGGER (APC)", "BRDM2 ATGM", 1, 3, 30000,        0,  2}, // chosen: APC, as BRDM2
    { 203,  10,   1, "SA9 Strela 1 'Gaskin'", "SA9(SAM)", 1, 3, 65535,  5120000,  2},
    { 204,  10,   0, "D30 Howitzer", "D30 How", 1, 3, 30000,        0,  6}, // chosen: artillery, as MLRS
    { 792,   4,   0, "Mortar", "Mortar", 1, 3, 30000,        0,  6}, // chosen: artillery, strength as the DSHK
    { 205,  10,   1, "D30 Howitzer (Dug-in)", "D30 DugIn", 1, 3, 30000,        0,  6}, // chosen: artillery, as MLRS
    { 206, 100,   3, "Coastal Gun Emplacement", "CoastGun", 0, 4, 30000,        0,  6}, // chosen: gun emplacement, as the bunker
    { 207,  10,   0, "Silkworm Launcher", "Silkworm", 1, 3, 30000,        0,  6}, // chosen: launcher, as MAZ543
    { 208,  10,   1, "M113 (APC)", "M113(APC)", 1, 3, 30000,        0,  2}, // chosen: APC, as BRDM2
    { 211,  10,   1, "M163 Vulcan", "M163(AAA)", 1, 3, 10000,  5376000,  2},
    { 214,  50,   2, "Breastwork", "Breastwork", 0, 4, 10000,        0, 13}, // chosen: earthwork
    { 216,   5,   0, "Truck (Civilian)", "Truck", 0, 3, 10000,        0,  2}, // chosen: civilian soft vehicle
    { 219,   5,   0, "Truck (Military)", "MilTruck", 1, 3, 30000,        0,  2}, // chosen: military soft vehicle
    { 906, 255, 255, "Blast Wall (NS)", "BlastWall", 0, 0, 10000,        0,  0}, // chosen: barrier, as a road
    { 908, 255, 255, "Blast Wall (EW)", "BlastWall", 0, 0, 10000,        0,  0}, // chosen: barrier, as a road
    { 307,  10,   1, "UH60 Blackhawk", "UH60", 1, 2, 10000,        0,  1},
    { 507,  10,   1, "AH1W SuperCobra", "SuperCobra", 1, 2, 30000,        0,  1},
    { 222,  10,   2, "MI 24 Vorn", "MI24 Vorn", 1, 2, 30000,  4595712,  1},
    { 577,  10,   0, "F14a Tomcat", "F14", 1, 2, 30000, 14868480,  1},
    { 225,  10,   0, "F15 Eagle", "F15", 1, 2, 30000, 14868480,  1},
    { 231,  10,   0, "Z44 Gale Wisp", "Z44", 1, 2, 30000, 36495360,  1},
    {1232,  20,   2, "Z44 Wingman", "Z44 (WM)", 1, 2, 30000, 36495360,  1},
    { 606,  30,   2, "Z44 Gale Wisp", "Z44", 1, 2, 30000, 36495360,  1},
    { 453,  10,   0, "F18 Hornet", "F18", 1, 2, 30000, 14868480,  1}, // chosen: fighter, as F15
    { 228,  10,   1, "MIG 27 Flogger", "MIG27", 1, 2, 30000,  2703360,  1}, // chosen: ground attack, as A10
    { 234,  10,   0, "MIG 29 Fulcrum", "MIG29", 1, 2, 30000, 32440320,  1},
    { 237,  10,   2, "SU 25 Frogfoot", "SU25", 1, 2, 30000,  2703360,  1}, // chosen: ground attack, as A10
    {  64,  10,   2, "AH64C Ketra", "AH64C", 1, 2, 30000,  4055040,  1},
    { 103,  10,   2, "AH64D Ketra", "AH64D", 1, 2, 30000,  4055040,  1},
    {   3,  10,   2, "A10 Thunderbolt", "A10", 1, 2, 30000,  2703360,  1},
    {  34,  20,   0, "C130 Hercules", "C130", 1, 2, 10000,        0, 11},
    { 504,   5,   0, "Unmanned Aircraft", "Drone", 1, 2, 30000,        0, 11},
    { 240,  10,   3, "T62 (MBT) Dug-in", "T62 DugIn", 1, 3, 30000,        0,  5}, // chosen: dug-in tank
    { 244,  10,   3, "M1A1 Abrams (MBT)", "M1A1(MBT)", 1, 3, 30000,        0,  5}, // chosen: tank, as Challenger
    { 252,  10,   0, "Portakabin", "Portakabin", 0, 4, 10000,        0, 13}, // chosen: light building, as the government building
    { 476, 200,   1, "Hangar", "Hangar", 0, 4, 10000,        0, 13}, // chosen: hangar
    { 267, 200,   1, "Hangar", "Hangar", 0, 4, 10000,        0, 13}, // chosen: hangar
    { 264, 200,   1, "Hangar", "Hangar", 0, 4, 10000,        0, 13}, // chosen: hangar
    { 392, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13}, // chosen: as 43
    { 270,  50,   1, "Control Tower", "CtrlTower", 0, 4, 10000,        0, 13}, // chosen: tower, as the radar tower
    { 305,  50,   1, "Control Tower", "CtrlTower", 0, 4, 10000,        0, 13}, // chosen: tower, as the radar tower
    { 328,  50,   1, "Airfield Radar Tower", "RadarTwr", 0, 4, 30000,  6758400,  7},
    { 373,  50,   1, "Control Tower", "CtrlTower", 0, 4, 10000,        0, 13}, // chosen: tower, as the radar tower
    { 332, 100,   1, "Airport Terminal Building", "Terminal", 0, 4, 10000,        0, 13}, // chosen: building
    { 273, 100,   1, "Barracks", "Barracks", 0, 4, 10000,        0, 13}, // chosen: building
    { 276, 500,   3, "Bunker (Large)", "Bunker", 0, 4, 10000,        0,  9},
    { 299,  10,   1, "M109 Self Propelled Howitzer", "M109", 1, 3, 30000,        0,  6}, // chosen: artillery, as MLRS
    { 331, 100,   1, "Oil Pumping Station", "OilPump", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 121, 100,   1, "Office block", "Offices", 0, 4, 10000,        0, 13}, // chosen: building
    { 192, 100,   1, "Warehouse", "Warehouse", 0, 4, 10000,        0, 13}, // chosen: building
    { 150, 100,   1, "Large Mosque", "Mosque", 0, 4, 10000,        0, 13}, // chosen: building
    { 134,  20,   0, "Village", "Village", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 151,  20,   0, "Houses", "Houses", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 153,  20,   0, "Arabic Town Building", "TownBldg", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 154,  20,   0, "Arabic Town Building (2)", "TownBldg", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 155,  20,   0, "Arabic Town Building (3)", "TownBldg", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 156,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 157,  20,   0, "(Generic 2) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 158,  20,   0, "(Generic 3) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 159,  20,   0, "(Generic 4) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 160,  20,   0, "(Generic 5) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 161,  20,   0, "(Generic 6) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 162,  20,   0, "(Generic 7) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 163,  20,   0, "(Generic 8) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 164,  20,   0, "(Generic 9) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 165,  20,   0, "(Generic 10) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 166,  20,   0, "(Generic 11) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 167,  20,   0, "(Generic 12) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 168,  20,   0, "(Generic 13) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 185,  20,   0, "(Generic 14) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 186,  20,   0, "(Generic 15) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 187,  20,   0, "(Generic 16) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 188,  20,   0, "(Generic 17) Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    {  16, 100,   1, "Tower Block", "TowerBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 350, 100,   1, "City Block", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 351, 100,   1, "City Block (2)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 352, 100,   1, "City Block (3)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 353, 100,   1, "City Block (4)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 354, 100,   1, "City Block (5)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 355, 100,   1, "City Block (7)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 356, 100,   1, "City Block (9)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 357, 100,   1, "City Block (10)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 358, 100,   1, "City Block (11)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 359, 100,   1, "City Block (12)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 360, 100,   1, "City Block (13)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 361, 100,   1, "City Block (14)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 362, 100,   1, "City Block (15)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 363, 100,   1, "City Block (16)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 364, 100,   1, "City Block (17)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 365, 100,   1, "City Block (18)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 366, 100,   1, "City Block (19)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 367, 100,   1, "City Block (20)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 368, 100,   1, "City Block (21)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 369, 100,   1, "City Block (21)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 370, 100,   1, "City Tower (1)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 374, 100,   1, "City Block (NS)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 375, 100,   1, "City Block (EW)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 376, 100,   1, "City Block (TN)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 377, 100,   1, "City Block (TW)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 378, 100,   1, "City Block (TE)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 379, 100,   1, "City Block (TS)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 380, 100,   1, "City Block (CSW)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 381, 100,   1, "City Block (CNE)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 382, 100,   1, "City Block (CNW)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 383, 100,   1, "City Block (CSE)", "CityBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 408, 100,   1, "Tower Block", "TowerBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 412, 100,   1, "Tower Block (XForm)", "TowerBlock", 0, 4, 10000,        0, 13}, // chosen: building
    { 387, 255, 255, "Floodlight Tower", "Floodlight", 0, 0, 10000,        0,  0}, // chosen: mast never targeted, as a road
    { 390,  50,   0, "Oil Well Head", "OilWell", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 395, 200,   2, "Munitions Store", "Munitions", 0, 4, 10000,        0, 13}, // chosen: store
    { 398,   5,   0, "Fuel Bowser", "Bowser", 1, 3, 10000,        0,  2}, // chosen: military soft vehicle
    { 401,  20,   0, "Mine Sweeper", "MineSwpr", 1, 3, 30000,        0,  2},
    { 565,   5,   0, "Lifeboat", "Lifeboat", 0, 3, 10000,        0,  2}, // chosen: small boat
    { 574, 500,   0, "Oil Tanker", "OilTanker", 1, 3, 10000,        0, 11},
    { 571, 500,   0, "Cargo Ship", "CargoShip", 0, 3, 10000,        0, 11}, // chosen: as the oil tanker
    { 484,  20,   1, "Submarine (Type 209)", "Sub T209", 1, 3, 30000,        0,  2},
    { 489, 100,   1, "Meko 200 Class Frigate", "Frigate", 1, 3, 30000,  6758400,  2},
    { 416, 100,   0, "Military Supply Barge", "MilBarge", 1, 3, 10000,        0, 11}, // chosen: supply vessel, as the oil tanker
    { 419, 100,   0, "Civilian Supply Barge", "CivBarge", 0, 3, 10000,        0, 11}, // chosen: supply vessel, as the oil tanker
    { 316,  20,   0, "OSA Missile Boat", "OSA Boat", 1, 3, 30000,  6758400,  2}, // chosen: missile boat, radar as the Meko
    { 320, 100,   1, "Frigate (OHP Class)", "Frigate", 1, 3, 30000,        0,  2},
    { 514,  20,   0, "Patrol Boat", "PatrolBoat", 1, 3, 30000,        0,  2}, // chosen: as the mine sweeper
    { 253,  20,   1, "Romeo class Submarine", "Romeo Sub", 1, 3, 30000,        0,  2}, // chosen: as the Type 209
    { 347,  20,   0, "Mine Layer", "MineLayer", 1, 3, 30000,        0,  2}, // chosen: as the mine sweeper
    { 130, 500,   1, "LHA Tarawa", "LHA Tarawa", 1, 3, 30000,        0,  2},
    {1014,  10,   0, "Pontoon Raft", "Raft", 1, 3, 10000,        0,  2}, // chosen: small boat
    {1016,  20,   1, "Landing Craft", "LandCraft", 1, 3, 10000,        0,  2}, // chosen: small boat
    { 422,   5,   0, "Car", "Car", 0, 3, 10000,        0,  2}, // chosen: civilian soft vehicle
    { 426,   5,   0, "Truck (Civilian)", "Truck", 0, 3, 10000,        0,  2}, // chosen: civilian soft vehicle
    { 445, 120,   0, "Smokestack (Tall)", "Smokestack", 0, 4, 10000,        0, 15}, // chosen: as the industrial stacks
    { 446, 300,   2, "Power Station Turbine Hall", "TurbineHall", 0, 4, 10000,        0, 15}, // chosen: industrial, as the cooling tower
    {  18, 500,   3, "Bunker", "Bunker", 0, 4, 10000,        0,  9},
    { 450,  10,   1, "GDF SPAAG", "GDF (AAA)", 1, 3, 50000,  2184000,  2},
    { 456,  10,   3, "Leopard (MBT)", "Leopard", 1, 3, 30000,        0,  5}, // chosen: tank, as Challenger
    { 460,  10,   2, "Leopard Biber Bridgelayer", "Biber", 1, 3, 30000,        0,  2}, // chosen: armoured engineer vehicle
    { 464,  10,   2, "Leopard AEV/ARV", "AEV/ARV", 1, 3, 30000,        0,  2}, // chosen: armoured engineer vehicle
    { 469,  10,   1, "Tracked Rapier (SAM)", "Rapier", 1, 3, 65535,  6400000,  2},
    { 447,  10,   0, "Tent", "Tent", 0, 4, 10000,        0, 13}, // chosen: light building, as the government building
    { 334,  10,   0, "Tent", "Tent", 0, 4, 10000,        0, 13}, // chosen: light building, as the government building
    { 243,  20,   0, "Fuel Bladder", "FuelBladder", 0, 4, 10000,        0, 13}, // chosen: store, light
    { 472,  20,   0, "Fuel Bladders", "FuelBladder", 0, 4, 10000,        0, 13}, // chosen: store, light
    { 473,  20,   0, "Supply Pallets", "Pallets", 0, 4, 10000,        0, 13}, // chosen: store, light
    { 312,  20,   0, "Supply Pallets", "Pallets", 0, 4, 10000,        0, 13}, // chosen: store, light
    { 480, 300,   3, "Railway Bridge", "RailBridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 481, 300,   3, "Railway Bridge", "RailBridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    {1183, 300,   3, "Railway Bridge", "RailBridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 341, 300,   3, "Bridge Road Piled", "Bridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 440, 300,   3, "Bridge", "Bridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 443, 300,   3, "Bridge", "Bridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 215, 300,   3, "Road Bridge", "Bridge", 0, 4, 10000,        0, 13}, // chosen: bridge, as the bulk fuel store
    { 441, 255, 255, "Road Embankment", "Embankment", 0, 0, 10000,        0,  0}, // chosen: earthwork, as a road
    { 442, 255, 255, "Road Incline", "RoadIncline", 0, 0, 10000,        0,  0}, // chosen: earthwork, as a road
    { 482, 255, 255, "Railway Incline", "RailIncline", 0, 0, 10000,        0,  0}, // chosen: earthwork, as a road
    { 483, 255, 255, "Railway Incline", "RailIncline", 0, 0, 10000,        0,  0}, // chosen: earthwork, as a road
    { 505, 255, 255, "Disused Runway", "Runway", 0, 0, 10000,        0,  0},
    { 516,  20,   0, "Tug", "Tug", 1, 3, 10000,        0,  2}, // chosen: small boat
    { 519, 500,   3, "Fort", "Fort", 0, 4, 10000,        0,  9}, // chosen: as the bunker
    { 526,  10,   0, "Long Track Mobile EWR", "LongTrack", 1, 3, 30000,  2703360,  7},
    { 523,  50,   1, "Diesel Locomotive", "Loco", 1, 3, 10000,        0, 11}, // chosen: train
    { 532,  10,   1, "MT LBU Command APC", "MT-LBu", 1, 3, 30000,        0,  2}, // chosen: APC, as BRDM2
    { 496,  10,   1, "MT LBUS Jamming Vehicle", "MT-LBuS", 1, 3, 30000,        0,  7}, // chosen: jamming vehicle, threat as the radars
    { 556,  20,   0, "Rail Tanker", "RailTanker", 1, 3, 10000,        0, 11}, // chosen: train
    { 559,  20,   0, "Rail Tank Transporter", "RailTankTr", 1, 3, 10000,        0, 11}, // chosen: train
    { 562,  20,   0, "Rail Wagon", "RailWagon", 1, 3, 10000,        0, 11}, // chosen: train
    { 104, 255, 255, "AH64D Ketra", "RotorBlades", 1, 0, 10000,        0,  0},
    { 568,  50,   0, "Derrick (50ft Jib)", "Derrick", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 494, 255, 255, "Meko 200 Class Frigate", "Frigate", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 499, 255, 255, "Meko 200 Class Frigate", "Frigate", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 313, 255, 255, "UH60 Blackhawk", "!!Thing!!", 0, 0, 10000,        0,  0},
    { 310, 255, 255, "UH60 Blackhawk", "!!Thing!!", 0, 0, 10000,        0,  0}, // chosen: as 313
    { 304, 255, 255, "UH60 Blackhawk", "!!Thing!!", 0, 0, 10000,        0,  0}, // chosen: as 313
    { 415, 255, 255, "LHA Tarawa", "LHA Tarawa", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 194, 255, 255, "LHA Tarawa", "LHA Tarawa", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 405, 255, 255, "Mine Sweeper", "MineSwpr", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 429, 255, 255, "Mk 45 5\" Gun", "Mk45 Gun", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 430, 255, 255, "Helicopter Deck Spot", "DeckSpot", 0, 0, 10000,        0,  0}, // chosen: deck marking, as a road
    { 431, 255, 255, "Helicopter Deck Spot", "DeckSpot", 0, 0, 10000,        0,  0}, // chosen: deck marking, as a road
    { 432, 255, 255, "Landing Craft", "LandCraft", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 433, 255, 255, "Vulcan Phalanx", "Phalanx", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 434, 255, 255, "Tarawa Deck Crane", "DeckCrane", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 439, 255, 255, "Lifeboat", "Lifeboat", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 515, 255, 255, "Oerlikon Twin Gun Mount", "Oerlikon", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 503, 255, 255, "OTO Melara 76mm", "OTO 76mm", 0, 0, 10000,        0,  0}, // chosen: ship part, as Mi17 687
    { 279, 255, 255, "Runway Markings 36", "Rwy 36", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 283, 255, 255, "Runway Markings 18", "Rwy 18", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 287, 255, 255, "Runway Markings 09", "Rwy 09", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 291, 255, 255, "Runway Markings 27", "Rwy 27", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 295, 255, 255, "Runway Stripes (NS)", "Rwy Stripes", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 297, 255, 255, "Runway Stripes (EW)", "Rwy Stripes", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 670, 255, 255, "R60 Missile", "R60", 1, 5, 10000,        0,  0},
    { 668, 255, 255, "FAB500 Bomb", "FAB500", 1, 0, 10000,        0,  0}, // chosen: store, as the weapons above
    { 669, 255, 255, "FAB250 Bomb", "FAB250", 1, 0, 10000,        0,  0}, // chosen: store, as the weapons above
    { 674, 255, 255, "OFAB250 Bomb", "OFAB250", 1, 0, 10000,        0,  0}, // chosen: store, as the weapons above
    { 673, 255, 255, "ZAB500 Bomb", "ZAB500", 1, 0, 10000,        0,  0}, // chosen: store, as the weapons above
    { 676, 255, 255, "S8 80MM Rocket", "S8", 1, 6, 10000,        0,  0}, // chosen: rocket, as the Hydra
    { 675, 255, 255, "S5 57MM Rocket", "S5", 1, 6, 10000,        0,  0}, // chosen: rocket, as the Hydra
    { 723, 255, 255, "Spiral ATGM", "Spiral", 1, 6, 10000,        0,  0}, // chosen: missile, as the Hellfire
    { 741, 255, 255, "PFM 1 AP Mine", "Mine", 1, 0, 10000,        0,  0},
    { 871, 255, 255, "PG7 Rocket Grenade", "PG7", 1, 6, 10000,        0,  0}, // chosen: rocket, as the Hydra
    { 790, 255, 255, "SA7 Portable SAM", "SA7", 1, 5, 10000,        0,  2}, // chosen: portable SAM, as the Stinger; threat as the SA8 missile
    { 607,  10,   2, "MI 24 Vorn", "MI24", 1, 2, 30000,  4595712,  1},
    { 686,  10,   1, "MI 17 Hip H", "MI17", 1, 2, 30000,        0,  1}, // chosen: helicopter, as UH60
    { 817,  10,   0, "Government Building", "Govt. Bldg.", 0, 4, 10000,        0, 13}, // chosen: as 1010
    { 893, 200,   1, "Hangar", "Hangar", 0, 4, 10000,        0, 13}, // chosen: hangar
    { 896, 100,   1, "Barracks", "Barracks", 0, 4, 10000,        0, 13}, // chosen: building
    { 899,  50,   1, "Small Control Tower", "CtrlTower", 0, 4, 10000,        0, 13}, // chosen: tower, as the radar tower
    { 901,  50,   1, "Control Tower", "CtrlTower", 0, 4, 10000,        0, 13}, // chosen: tower, as the radar tower
    { 904, 200,   1, "Large Hangar", "Hangar", 0, 4, 10000,        0, 13}, // chosen: hangar
    { 924,   5,   0, "HMMWV Vehicle", "HMMWV", 1, 3, 30000,        0,  2}, // chosen: military soft vehicle
    { 769,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 772,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 775,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 778,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 781, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 782, 120,   0, "Stack", "Stack", 0, 4, 10000,        0, 15}, // chosen: as the industrial stacks
    { 797,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 798,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 799,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 800,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 801,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 802,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 803,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 804,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 805,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 806,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 807,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 808,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 809,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 810,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 811,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 812,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 813,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 814,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 815,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 816,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 819,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 820,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 821,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 822,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 823,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 824,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 825,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 826,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 827,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 828,  20,   0, "Building", "Building", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 829, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 874, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 879, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 880, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 881, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 882, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 883, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 884, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 885, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 886, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 887, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 888, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 889, 200,   1, "Industrial Building", "Industrial", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 832, 200,   1, "Coal Washery", "CoalWashery", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 890, 255, 255, "Coal", "Coal", 0, 0, 10000,        0,  0}, // chosen: heap, as a road
    { 833,  50,   0, "Coal Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 834,  50,   0, "Coal Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 838,  50,   0, "Coal Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 841, 120,   1, "Grain Silo", "GrainSilo", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 844,  50,   0, "Grain Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 847,  50,   0, "Grain Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 849,  50,   0, "Grain Conveyor", "Conveyor", 0, 4, 10000,        0, 15}, // chosen: industrial
    { 678, 100,   1, "Afghan Mosque", "Mosque", 0, 4, 10000,        0, 13}, // chosen: building
    { 679, 100,   1, "Afghan Mosque", "Mosque", 0, 4, 10000,        0, 13}, // chosen: building
    { 680,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 681,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 682,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 696,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 708,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 710,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 712,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 714,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 716,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 718,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 720,  20,   0, "Afghan house", "House", 0, 4, 10000,        0, 13}, // chosen: light building, as the water tower
    { 683, 100,   1, "Caravanserai", "Caravanserai", 0, 4, 10000,        0, 13}, // chosen: building
    { 722,  10,   0, "Yurt tent", "Yurt", 0, 4, 10000,        0, 13}, // chosen: light building, as the government building
    { 999,  10,   0, "Government Building", "Govt. Bldg.", 0, 4, 10000,        0, 13}, // chosen: as 1010
    {1010,  10,   0, "Government Building", "Govt. Bldg.", 0, 4, 10000,        0, 13},
    {1186, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13}, // chosen: as 43
    {1188, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13}, // chosen: as 43
    {1190, 500,   2, "Hardened Aircraft Shelter", "Hangar", 0, 4, 10000,        0, 13}, // chosen: as 43
    { 640,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3},
    { 916,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 917,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 918,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 743,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 919,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 920,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 921,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 984,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 987,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 988,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 989,   2,   0, "Infantry", "Infantry", 0, 0, 10000,        0,  3}, // chosen: as 640
    { 852,   4,   0, "DSHK Heavy Machine Gun", "DSHK HMG", 1, 3, 30000,        0,  6},
    { 966,   4,   0, "M2 Heavy Machine Gun", "M2 HMG", 1, 0, 10000,        0,  6}, // chosen: soldier weapon, as the DSHK; category as the infantry
    {1013,   1,   0, "Casualty", "Casualty", 0, 0, 10000,        0,  3},
    { 912,   5,   0, "UAZ Jeep", "UAZ Jeep", 1, 3, 10000,        0,  2}, // chosen: military soft vehicle
    { 932,  20,   0, "Antonov AN 12BP CUB A", "AN12", 1, 2, 10000,        0, 11}, // chosen: transport, as C130
    {1038,  20,   0, "Boeing 707", "B707", 1, 2, 10000,        0, 11}, // chosen: large jet, as E3
    {1085,  20,   0, "E3 Sentry AWACS", "E3 AWACS", 1, 2, 10000,        0, 11},
    {1145,  20,   0, "A50 Mainstay", "A50", 1, 2, 10000,        0, 11}, // chosen: radar aircraft, as E3
    {1056,  10,   0, "MIG 21 Bis", "MIG21", 1, 2, 30000, 14868480,  1}, // chosen: fighter, as F15
    {1066,  10,   1, "SU 24 Fencer", "SU24", 1, 2, 30000,  2703360,  1}, // chosen: ground attack, as A10
    {1050,  10,   3, "Merkava Mk3 (MBT)", "Merkava", 1, 3, 30000,        0,  5},
    {1076,  10,   2, "T72 (MBT)", "T72(MBT)", 1, 3, 30000,        0,  5}, // chosen: tank, as T62
    {1045,  10,   0, "BM21 MRL", "BM21 MRL", 1, 3, 30000,        0,  6}, // chosen: launcher, as MLRS
    { 687, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0},
    { 688, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 689, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 690, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 691, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 692, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 693, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 694, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 695, 255, 255, "Mi17 Hip", "Mi17", 0, 0, 10000,        0,  0}, // chosen: as 687
    { 862, 255, 255, "ZSU23 Shilka", "ZSU23", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 935, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 938, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 941, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 964, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 944, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 947, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 949, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 952, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 955, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 958, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 961, 255, 255, "An12 Cub", "An12", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    { 998, 255, 255, "C130 Hercules", "C130", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1002, 255, 255, "C130 Hercules", "C130", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1079, 255, 255, "T72", "T72", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1080, 255, 255, "T72", "T72", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1081, 255, 255, "T72", "T72", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1041, 255, 255, "Boeing 707", "B707", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1042, 255, 255, "Boeing 707", "B707", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1044, 255, 255, "Boeing 707", "B707", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1043, 255, 255, "Boeing 707", "B707", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1088, 255, 255, "E3 AWACS", "E3 AWACS", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1089, 255, 255, "E3 AWACS", "E3 AWACS", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1090, 255, 255, "E3 AWACS", "E3 AWACS", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1049, 255, 255, "BM21 MRL", "BM21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1059, 255, 255, "BM21 MRL", "BM21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1060, 255, 255, "BM21 MRL", "BM21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1053, 255, 255, "Merkava Mk3 MBT", "Merkava", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1061, 255, 255, "MiG21 bis", "MiG21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1062, 255, 255, "MiG21 bis", "MiG21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1063, 255, 255, "MiG21 bis", "MiG21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1064, 255, 255, "MiG21 bis", "MiG21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1065, 255, 255, "MiG21 bis", "MiG21", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1068, 255, 255, "Su24 Fencer", "Su24", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1069, 255, 255, "Su24 Fencer", "Su24", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1070, 255, 255, "Su24 Fencer", "Su24", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1071, 255, 255, "Su24 Fencer", "Su24", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1072, 255, 255, "Su24 Fencer", "Su24", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1148, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1149, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1150, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1151, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1152, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1153, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1154, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1156, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1155, 255, 255, "A50 Mainstay", "A50", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1192, 255, 255, "MiG 27 Flogger", "MiG27", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1193, 255, 255, "MiG 27 Flogger", "MiG27", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1195, 255, 255, "MiG 27 Flogger", "MiG27", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1196, 255, 255, "MiG 27 Flogger", "MiG27", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1194, 255, 255, "MiG 27 Flogger", "MiG27", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1197, 255, 255, "MiG 29 Fulcrum", "MiG29", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1198, 255, 255, "MiG 29 Fulcrum", "MiG29", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1199, 255, 255, "MiG 29 Fulcrum", "MiG29", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1209, 255, 255, "Z44", "Z44", 0, 0, 10000,        0,  0},
    {1215, 255, 255, "Z44", "Z44", 0, 0, 10000,        0,  0}, // chosen: as 1209
    {1212, 255, 255, "Z44", "Z44", 0, 0, 10000,        0,  0}, // chosen: as 1209
    {1214, 255, 255, "A10 Thunderbolt", "A10", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1216, 255, 255, "A10 Thunderbolt", "A10", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1217, 255, 255, "A10 Thunderbolt", "A10", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1218, 255, 255, "A10 Thunderbolt", "A10", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1219, 255, 255, "A10 Thunderbolt", "A10", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1221, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1222, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1223, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1224, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1226, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1225, 255, 255, "F18_Hornet", "F18", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1228, 255, 255, "F15_Eagle", "F15", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1229, 255, 255, "F15_Eagle", "F15", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1230, 255, 255, "F15_Eagle", "F15", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1231, 255, 255, "F15_Eagle", "F15", 0, 0, 10000,        0,  0}, // chosen: part, as Mi17 687
    {1203, 255, 255, "Approach Lights", "ApproachLts", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    {1206, 255, 255, "Approach Lights", "ApproachLts", 0, 0, 10000,        0,  0}, // chosen: marking, as a road
    { 990,  10,   2, "MI 24 Vorn", "MI24 Vorn", 1, 2, 30000,  4595712,  1},
    { 994, 255, 255, "Red Flag", "Red Flag", 1, 4, 10000,        0,  0},
    { 995, 255, 255, "Blue Flag", "Blue Flag", 1, 4, 10000,        0,  0},
};
