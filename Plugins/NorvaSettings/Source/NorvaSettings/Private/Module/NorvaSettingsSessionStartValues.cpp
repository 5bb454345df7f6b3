/*
 * Remembers the first value recorded for each pair of setting and game instance, in one list
 * shared by the whole process. RecordSessionStartValue keeps the first value and ignores later
 * ones, and GetSessionStartValue reads it back. Entries hold weak pointers, so they keep nothing
 * alive, and each lookup first drops those whose objects are gone.
 */
#include "Bindings/NorvaSettingBinding.h"
#include "Subsystems/NorvaSettingsSharedSubsystemPrivate.h"

#include "Engine/GameInstance.h"
#include "Definitions/NorvaSetting.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
/** One setting's first applied value for one game instance (none: a context without one). */
struct FSessionStartValue
{
	TWeakObjectPtr<UNorvaSetting> Setting;
	TWeakObjectPtr<UGameInstance> GameInstance;
	// Tells a destroyed game instance from one that was never there. Both give a null pointer, and
	// without this flag a stale entry would match a context that has no instance.
	bool bHasGameInstance = false;
	FString Value;

	bool IsGone() const { return !Setting.IsValid() || (bHasGameInstance && !GameInstance.IsValid()); }
	bool Matches(const UNorvaSetting* InSetting, const UGameInstance* InGameInstance) const
	{
		return Setting.Get() == InSetting && (bHasGameInstance ? GameInstance.Get() == InGameInstance : InGameInstance == nullptr);
	}
};

TArray<FSessionStartValue>& SessionStartValues()
{
	static TArray<FSessionStartValue> Values;
	return Values;
}

void DropGoneEntries()
{
	TArray<FSessionStartValue>& Values = SessionStartValues();
	Values.RemoveAll([](const FSessionStartValue& Entry) { return Entry.IsGone(); });
}
} // namespace

bool FNorvaSettingContext::GetSessionStartValue(const UNorvaSetting* Setting, FString& OutValue) const
{
	// OutValue is left untouched whenever this returns false.
	if (!Setting)
	{
		return false;
	}
	DropGoneEntries();
	for (const FSessionStartValue& Entry : SessionStartValues())
	{
		if (Entry.Matches(Setting, GameInstance.Get()))
		{
			OutValue = Entry.Value;
			return true;
		}
	}
	return false;
}

void FNorvaSettingContext::RecordSessionStartValue(const UNorvaSetting* Setting, const FString& Value) const
{
	FString Recorded;
	if (!Setting || GetSessionStartValue(Setting, Recorded))
	{
		return;
	}
	FSessionStartValue Entry;
	// The weak pointer type needs a non-const object; the entry uses it only for comparison and
	// liveness.
	Entry.Setting = const_cast<UNorvaSetting*>(Setting);
	Entry.GameInstance = GameInstance.Get();
	Entry.bHasGameInstance = GameInstance.Get() != nullptr;
	Entry.Value = Value;
	SessionStartValues().Add(MoveTemp(Entry));
}

void NorvaSettings::ClearSessionStartValues()
{
	SessionStartValues().Empty();
}

// Counts stored entries, including gone ones that no lookup has dropped yet.
int32 NorvaSettings::CountSessionStartValues() { return SessionStartValues().Num(); }
