#pragma once
// The engine panel's cards of the settings framework's public API: what each
// event or call is, where a Blueprint finds it, a line of C++ to copy, and
// what its pins mean.

#include "CoreMinimal.h"

struct FNorvaLabCard;

namespace NorvaLabSettings
{
/**
 * Adds the framework's 24 cards in catalog order; a card with the owner and member of one already in the list
 * replaces it in place, every other card is appended. Keeps no state.
 */
void AddFrameworkCards(TArray<FNorvaLabCard>& Cards);
} // namespace NorvaLabSettings
