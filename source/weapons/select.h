// Weapon selection and keys: Enter steps through the sub-modes of the
// selected weapon (bomb delivery mode, gun sight) and then to the next
// weapon type allowed in the air or ground mode; Shift+Enter steps back;
// Alt+Enter changes the bomb ripple; Ctrl+Enter deselects. Keypad 3 toggles
// the air and ground modes.
#pragma once
#include <cstdint>

struct key_handler;

// Set when a selection succeeds and by an automatic bomb release: the fire
// key does nothing until the frame loop sees the fire keys up and clears it.
extern int32_t fire_key_latch;
// Binds the weapon selection, fire, decoy, reconnaissance and jettison keys.
void apweapon_register_keys();

// The key guard of the weapon keys: 0 when this machine's seat does not
// handle them (the pilot's seat of a pilot-and-gunner game, or a key the
// gunner already handled this frame), else 1.
int32_t weapon_key_guard(int32_t code);

// Enter (any modifiers) and Shift+Enter; 1 when the key was used.
int32_t weapon_key_next(int32_t code, key_handler *node);
int32_t weapon_key_previous(int32_t code, key_handler *node);
// The next (previous) weapon type whose station holds rounds, differs from
// the current type, matches the filter (-1 any) and fits the air or ground
// mode; the current one is kept when nothing else qualifies but it still
// can fire. 1 when a weapon is selected afterwards, 0 when none.
int32_t weapon_select_next(int32_t filter);
int32_t weapon_select_previous(int32_t filter);
// Alt+Enter: the bomb ripple of the selected station pair steps up to the
// rounds left on the pair, then back to 1.
void ripple_count_next();
// Inverts the air and ground modes (also the radar's mode keys and the
// avionics reset); 1.
int32_t air_ground_mode_toggle(int32_t code = 0, key_handler *node = nullptr);
