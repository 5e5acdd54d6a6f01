// The behaviours that steer enemies, chosen by name from a fixed table. Each is a plain function
// called once per update while a living player is within the creature's activation range; it
// keeps nothing between calls except what it stores in the creature (fire direction, timers).
#pragma once

#include "objects/Creature.h"

#include <map>
#include <string>

// Inserts the eight named entries; an entry already present keeps its function.
void FillAIBehaviourTable();
// The table (filled by the first creature load).
std::map<std::string, Creature::Behaviour>& AIBehaviourTable();
// The behaviour of a name (exact case); null for "none" and for a name not in the table.
Creature::Behaviour FindAIBehaviour(const std::string& name);
// Whether a behaviour name ever moves the creature (false for "none", "turret" and unknown).
bool AIBehaviourMoves(const std::string& name);
// Which attacks a behaviour name selects.
bool AIBehaviourSelectsRanged(const std::string& name);
bool AIBehaviourSelectsAbility(const std::string& name);

void AI_DirectMeleeAttack(Creature& creature);
void AI_MeleeRangedAttack(Creature& creature);
void AI_MeleeSpecialAttack(Creature& creature);
void AI_TurretAttack(Creature& creature);
void AI_InvisibleMeleeAttack(Creature& creature);
void AI_InvisibleRangedAttack(Creature& creature);
void AI_Nothing(Creature& creature);
