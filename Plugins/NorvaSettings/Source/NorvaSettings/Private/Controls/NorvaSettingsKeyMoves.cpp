#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"

// Layout matching, key swaps and presets come with the bulk key moves.
bool FNorvaSettingsControls::PrepareOnce()
{
	bPrepared = true;
	return false;
}

bool FNorvaSettingsControls::ApplyLayoutMoves(const FString&, const FString&) { return false; }

bool FNorvaSettingsControls::ReapplySwaps() { return false; }

void FNorvaSettingsControls::ApplyLayoutDisplayKeys(TArray<FNorvaSettingsMappingSummary>&) const {}

FString FNorvaSettingsControls::WriteSwapText() const { return FString(); }
