// When the model's storage is flushed: at the end of an apply, and for
// Immediate changes soon after them, a stream of changes coalesced into one
// write once it has been quiet for a moment (or has waited long enough), so
// that a crash loses little and a slider drag does not write every frame.
#include "Model/NorvaSettingsModel.h"

#include "Bindings/NorvaSettingBindingBases.h"
#include "Storage/NorvaSettingsStorage.h"

void FNorvaSettingsModel::FlushStorage()
{
	CancelImmediateFlush();
	if (Storage)
	{
		Storage->Flush();
	}
	// Values the engine's user-settings file could not take at their apply go with this save.
	UNorvaSettingGameUserSettingsBinding::SaveAgainIfFailed();
}

void FNorvaSettingsModel::ScheduleImmediateFlush()
{
	if (!Storage)
	{
		return;
	}
	const double Now = GetTimeSeconds();
	if (PendingFlush)
	{
		PendingFlush->LastChangeSeconds = Now;
		return;
	}
	PendingFlush = FPendingFlush{Now, Now,
		FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsModelFlush"), 0.0f, [this](float) { return TickImmediateFlush(); })};
}

bool FNorvaSettingsModel::TickImmediateFlush()
{
	if (!PendingFlush)
	{
		return false;
	}
	const double Now = GetTimeSeconds();
	if (Now - PendingFlush->LastChangeSeconds < ImmediateFlushQuietSeconds
		&& Now - PendingFlush->FirstChangeSeconds < ImmediateFlushMaxDelaySeconds)
	{
		return true;
	}
	// Returning false removes the ticker: its handle is spent.
	PendingFlush.Reset();
	if (Storage)
	{
		Storage->Flush();
	}
	UNorvaSettingGameUserSettingsBinding::SaveAgainIfFailed();
	return false;
}

void FNorvaSettingsModel::CancelImmediateFlush()
{
	if (PendingFlush && PendingFlush->Ticker.IsValid())
	{
		FTSTicker::RemoveTicker(PendingFlush->Ticker);
	}
	PendingFlush.Reset();
}
