// Ships and carrier decks.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct drone;
struct obj_instance;

// The placement of the player's aircraft on a carrier deck, relative to the
// carrier; the player's object points at it.
extern obj_position ship_player_placement;

// Mission reset: no carriers.
void ship_reset();
// A ship drone whose object has empty places becomes a carrier with a deck
// slot per place (at most three carriers).
void ship_register(drone *ship);
// The player's drone is parked on a deck: it takes its slot and the flight
// model starts it there.
void ship_start_user();
// For a carrier object: 1 when the drone's altitude or the given position's
// altitude is at or above the deck height; else 0.
int32_t ship_on_deck(drone *d, obj_instance *object, const int32_t position[3]);
// Parks the player on the nearest free deck slot of the carrier that owns
// the object; returns 1.
int32_t ship_park_user(obj_instance *object);
// The carrier drone the drone belongs to, or null.
drone *ship_carrier_of_user(drone *d);

// Movement start of an aircraft on a carrier: the first carrier with free
// deck slots parks it in its last free slot (flag bit 11); 1, or 0 when no
// carrier has room.
int32_t ship_park(drone *d);
// A parked aircraft starts: it takes the carrier's speed and attitude and
// leaves the deck, keeping its carrier and slot numbers.
void ship_launch(drone *d);
// The speed of the drone's carrier, units per second.
int32_t ship_carrier_speed(drone *d);
// The altitude of the drone's carrier deck.
int32_t ship_deck_height(drone *d);
// The aircraft lands on its carrier: parked on the deck in its slot.
void ship_land(drone *d);
// The world position of the drone's deck slot into out; 0 without carrier
// or slot, else 1.
int32_t ship_slot_world_position(drone *d, int32_t out[3]);

// 1 when the object is that of a carrier drone.
int32_t ship_is_carrier_object(obj_instance *object);
// The free deck slot of the object's carrier nearest the drone, or 255. The
// object must be a carrier drone's: otherwise fatal "Trying to get landing
// point for non-drone" or "... for non-carrier".
int32_t ship_nearest_landing_point(drone *d, obj_instance *object);
// Two drones exchange their carriers, deck slots and placements; parked
// objects hang on their new places.
void ship_swap_slots(drone *a, drone *b);
// Every deck empties: parked drones leave their slots (bit 11 cleared, no
// carrier) and the slots take the shape's placements again. Flight start
// (before movement parks drones) and mission reset.
void ship_decks_empty();
// A drone leaves the mission: a parked one leaves its slot (the slot stays
// taken), a carrier's parked drones leave its deck and it stops being a
// carrier, so freeing its tree never frees them.
void ship_drone_removed(drone *d);
