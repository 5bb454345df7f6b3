#include "Game/NorvaLabCharacter.h"

#include "Components/CapsuleComponent.h"

ANorvaLabCharacter::ANorvaLabCharacter() { GetCapsuleComponent()->InitCapsuleSize(34.f, 88.f); }
