// The settings screen's side of the category screen's Apply, Revert, Reset
// and discard commands: what counts as waiting, and what each command asks
// of the player's settings subsystem.

#include "Screen/NorvaSettingsScreen.h"

#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

// Pending changes live in the settings subsystem, and these methods count them, apply them or drop
// them through it. The state used here to link a request to its result is bApplyRequested:
// RequestApply sets it before calling the subsystem, and HandleSettingsApplied reads it to decide
// on a toast and then clears it. Resetting a category goes through the player view instead.
#define LOCTEXT_NAMESPACE "NorvaSettingsScreen"

// Counts only settings listed in the collection. A non-null Collection implies a non-null
// Settings, which the check below relies on.
int32 UNorvaSettingsScreen::GetPendingCount() const
{
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection || !Settings->HasPendingChanges())
	{
		return 0;
	}
	// A setting listed in two categories is one change.
	TSet<const UNorvaSetting*> Seen;
	int32 Count = 0;
	for (const FNorvaSettingsCategory& Category : Collection->Categories)
	{
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			if (!Setting)
			{
				continue;
			}
			bool bAlreadySeen = false;
			Seen.Add(Setting, &bAlreadySeen);
			if (!bAlreadySeen && NorvaSettingsUI::HasPendingChange(*View, Setting))
			{
				++Count;
			}
		}
	}
	return Count;
}

bool UNorvaSettingsScreen::NeedsRestart() const
{
	const UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	return Settings && Settings->IsRestartRequired();
}

// Broader than NeedsRestart: one visible setting that applies on restart is enough, even if its
// value is unchanged.
bool UNorvaSettingsScreen::MayNeedRestart() const
{
	if (NeedsRestart())
	{
		return true;
	}
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection)
	{
		return false;
	}
	for (const FNorvaSettingsCategory& Category : Collection->Categories)
	{
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			if (Setting && Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart && View->IsSettingVisible(Setting))
			{
				return true;
			}
		}
	}
	return false;
}

void UNorvaSettingsScreen::ApplyPendingChanges() { RequestApply(); }

// True means an apply was asked for, not that it has finished; a confirmation may still be open.
bool UNorvaSettingsScreen::RequestApply()
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	if (!Settings || !Settings->HasPendingChanges())
	{
		return false;
	}
	// Set before the call: the applied event may arrive inside it.
	bApplyRequested = true;
	// When a confirmation starts, the flag is not cleared here, so an applied event that arrives
	// later can still show the toast.
	const bool bConfirmationStarted = Settings->ApplySettings();
	if (!bConfirmationStarted && bApplyRequested)
	{
		// The apply never reached this screen (no player view, say): a later
		// Apply from elsewhere must not toast for this one.
		bApplyRequested = false;
	}
	return true;
}

void UNorvaSettingsScreen::RevertPendingChanges() { RequestRevert(); }

// False means there was nothing to revert or no subsystem.
bool UNorvaSettingsScreen::RequestRevert()
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	if (!Settings || !Settings->HasPendingChanges())
	{
		return false;
	}
	Settings->DiscardPendingChanges();
	return true;
}

void UNorvaSettingsScreen::ResetCategory(int32 CategoryIndex)
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (View && CategoryIndices.IsValidIndex(CategoryIndex))
	{
		// The screen's category index is translated to the collection's: with CategoryIndices
		// holding 0 and 2, index 1 resets collection category 2.
		View->ResetCategoryToDefaults(CategoryIndices[CategoryIndex]);
	}
}

void UNorvaSettingsScreen::DiscardPendingChanges()
{
	if (UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get())
	{
		Settings->DiscardPendingChanges();
	}
}

void UNorvaSettingsScreen::HandleSettingsApplied(bool bRestartRequired)
{
	// Settling is marked before the refresh, so a description rebuilt by it already sees the new
	// state.
	VideoMemoryWatch.SettleAfterApply();
	RunRefreshAll();
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
	// Applies requested elsewhere refresh the screen without a toast, and so does one whose
	// confirmation is still pending.
	if (bApplyRequested && Settings && Owner && !Settings->IsConfirmationPending())
	{
		FNorvaSettingsCoreUIToastOptions Toast;
		Toast.Kind = ENorvaSettingsCoreUIToastKind::Success;
		Toast.Message = bRestartRequired ? LOCTEXT("AppliedRestart", "Settings applied. Some take effect after a restart.")
										 : LOCTEXT("Applied", "Settings applied.");
		Owner->ShowToast(Toast);
	}
	// Cleared whether or not a toast was shown, so one request gives at most one.
	bApplyRequested = false;
}

#undef LOCTEXT_NAMESPACE
